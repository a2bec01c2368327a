// Built only by the layer test, which expects this to fail: plain code cannot see the widgets.
#include <QWidget>

int widgetInLogic() { return QWidget().width(); }
