#include "editor/settings/AppSettings.h"

bool AppSettings::isAccessKey(const QString& text) {
    if (text.isEmpty() || text.size() > 8)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
        if (!hex)
            return false;
    }
    return true;
}
