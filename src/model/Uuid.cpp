/*
 * Makes a fresh random UUID as text, braces stripped and letters upper-cased.
 */
#include "model/Uuid.h"

#include <QUuid>

namespace kova::model {

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace kova::model
