#pragma once

#include <QString>

#include <functional>

// Word-wraps a text to a pixel width, `width` measuring a line. Lines break
// after their last blank (which they keep); a word wider than the limit is
// cut after the character that overflows. Lines are joined with CR LF.
QString WrapText(const QString& text, int maxWidth, const std::function<int(const QString&)>& width);
