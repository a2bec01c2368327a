#pragma once

#include "core/UrlOpener.h"

#include <QList>
#include <QUrl>

// Stands in for the desktop while it lives: records each address the program opens, and
// answers as `works` says.
struct OpenedUrls {
    QList<QUrl> urls;
    bool works = true;

    OpenedUrls()
        : previous_(zel::DesktopOpener().replace([this](const QUrl& url) {
              urls << url;
              return works;
          })) {}
    ~OpenedUrls() { zel::DesktopOpener().replace(previous_); }
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

private:
    zel::UrlOpener::Open previous_;
};
