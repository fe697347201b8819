/*
 * Accepts text as an access key exactly when hexNumber yields a value.
 */
#include "editor/settings/AppSettings.h"

#include "common/HexText.h"

bool AppSettings::isAccessKey(const QString& text) {
    return hexNumber(text).has_value();
}
