#include "platform/qt/HelpPages.h"

#include <QString>
#include <algorithm>

// Resource initialisers live in the global namespace. The pages are compiled into this static
// library, so something here must refer to them or the linker leaves them out.
static void LoadHelpResource() { Q_INIT_RESOURCE(help); }

namespace kestrava::help {

bool HasPage(int topic) { return std::ranges::find(TopicNumbers, topic) != TopicNumbers.end(); }

QUrl ContentsUrl() { return QUrl(QStringLiteral("qrc:/help/index.html")); }

QUrl PageUrl(int topic) {
    if (!HasPage(topic))
        return ContentsUrl();
    return QUrl(QStringLiteral("qrc:/help/topic%1.html").arg(topic));
}

void LoadPages() {
    static const bool loaded = [] {
        LoadHelpResource();
        return true;
    }();
    (void)loaded;
}

} // namespace kestrava::help
