/*
 * Keeps the error's parts and prebuilds what() as UTF-8 "number description".
 */
#include "DbError.h"

namespace zel {

DbError::DbError(long number, QString description, QString source)
    : number_(number), description_(std::move(description)), source_(std::move(source)),
      what_(QStringLiteral("%1 %2").arg(number_).arg(description_).toUtf8()) {}

} // namespace zel
