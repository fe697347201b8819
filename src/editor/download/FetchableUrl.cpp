/*
 * Accepts a valid URL whose scheme, in any case, is http or https, with a host.
 */
#include "editor/download/FetchableUrl.h"

#include <QUrl>

bool isFetchableUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
