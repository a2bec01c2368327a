#include "BoardController.h"
