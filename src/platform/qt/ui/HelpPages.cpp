#include "platform/qt/ui/HelpPages.h"

#include <QString>
#include <algorithm>

// Resource initialisers live in the global namespace. The pages are compiled into this static
// library, so something here must refer to them or the linker leaves them out.
static void LoadHelpResource() { Q_INIT_RESOURCE(help); }

namespace kestrava::help {
namespace {

const TopicPage* Find(int topic) {
    const auto* found = std::ranges::find(TopicPages, topic, &TopicPage::Topic);
    return found == TopicPages.end() ? nullptr : found;
}

} // namespace

bool HasPage(int topic) { return Find(topic) != nullptr; }

QUrl ContentsUrl() { return QUrl(QStringLiteral("qrc:/help/index.html")); }

QUrl PageUrl(int topic) {
    const TopicPage* page = Find(topic);
    if (page == nullptr) return ContentsUrl();
    return QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(page->Page));
}

void LoadPages() {
    static const bool loaded = [] {
        LoadHelpResource();
        return true;
    }();
    (void)loaded;
}

} // namespace kestrava::help
