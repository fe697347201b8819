#include "common/TextBound.h"

bool TextBound::holds(QStringView text) const {
    qsizetype length = text.size();
    qsizetype lines = 0;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        if (i - lineStart > LineLength || ++lines > Lines)
            return false;
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        else
            ++length; // a lone LF or CR is stored as CR LF
        lineStart = i + 1;
    }
    if (lineStart < size && (size - lineStart > LineLength || ++lines > Lines))
        return false;
    return length <= Length;
}
