#pragma once

class QUrl;

// The definition download fetches only http and https addresses with a host;
// anything else (file, ftp, a relative path) is refused, before a request
// and at every redirect.
bool isFetchableUrl(const QUrl& url);
