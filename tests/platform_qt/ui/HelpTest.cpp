#include "platform/qt/ui/HelpPages.h"
#include "platform/qt/ui/HelpWindow.h"
#include "platform/qt/ui/QtHelp.h"

#include "core/session/Controls.h"

#include "../QtTestApp.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

namespace kestrava {
namespace {

// Topics the dialogs ask for besides the menus: the tablet configuration's Help button and the Help
// button of the Add Label box.
constexpr int TabletConfigTopic = 17;
constexpr int AddLabelTopic = 26;

void CollectTopics(const std::vector<MenuItem>& items, std::set<int>& topics) {
    for (const MenuItem& item : items) {
        if (item.HelpTopic != 0) topics.insert(item.HelpTopic);
        CollectTopics(item.Items, topics);
    }
}

std::set<int> AskedTopics() {
    std::set<int> topics{TabletConfigTopic, AddLabelTopic};
    CollectTopics(MainMenu(), topics);
    return topics;
}

QString ResourcePath(const QUrl& url) { return QLatin1Char(':') + url.path(); }

QString ReadPage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtTestApp();
        help::LoadPages();
    }
};

TEST_F(HelpTest, EveryAskedTopicHasAPageOfItsOwnWithAHeading) {
    const std::set<int> topics = AskedTopics();
    // The menus name exactly these numbers; a menu losing its topic would shrink the set.
    EXPECT_EQ(topics, (std::set<int>{5, 6, 7, 8, 9, 10, 11, 16, 17, 23, 24, 26}));
    for (int topic : topics) {
        SCOPED_TRACE(topic);
        ASSERT_TRUE(help::HasPage(topic));
        const QUrl url = help::PageUrl(topic);
        EXPECT_NE(url, help::ContentsUrl());
        const QString html = ReadPage(ResourcePath(url));
        ASSERT_FALSE(html.isEmpty()) << url.toString().toStdString();
        EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("<h1>[^<]+</h1>"))));
    }
}

TEST_F(HelpTest, TopicsWithoutAPageOpenTheContents) {
    for (int topic : {0, 1, 12, 99, -5}) {
        SCOPED_TRACE(topic);
        EXPECT_FALSE(help::HasPage(topic));
        EXPECT_EQ(help::PageUrl(topic), help::ContentsUrl());
    }
    EXPECT_TRUE(QFile::exists(ResourcePath(help::ContentsUrl())));
}

// Every link between the pages lands on a page of the resource (and on an anchor of it when it names
// one), and every page can be reached from the contents.
TEST_F(HelpTest, LinksBetweenPagesResolveAndEveryPageIsReachable) {
    const QDir dir(QStringLiteral(":/help"));
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 13);
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        const QString html = ReadPage(dir.filePath(page));
        ASSERT_FALSE(html.isEmpty()) << page.toStdString();
        for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
            const QUrl target = QUrl(QStringLiteral("qrc:/help/") + page).resolved(QUrl(match.captured(1)));
            SCOPED_TRACE((page + QStringLiteral(" -> ") + match.captured(1)).toStdString());
            ASSERT_EQ(target.scheme(), QStringLiteral("qrc"));
            const QString targetHtml = ReadPage(ResourcePath(target));
            ASSERT_FALSE(targetHtml.isEmpty());
            if (target.hasFragment()) {
                EXPECT_TRUE(targetHtml.contains(QStringLiteral("name=\"%1\"").arg(target.fragment())));
            }
            const QString name = target.fileName();
            if (!reached.contains(name)) {
                reached.insert(name);
                queue.append(name);
            }
        }
    }
    EXPECT_EQ(reached, QSet<QString>(pages.begin(), pages.end()));
}

TEST_F(HelpTest, WindowShowsTheTopicAskedForAndIsReusedAndRaised) {
    QtHelp service;
    EXPECT_EQ(service.Window(), nullptr);

    service.ShowTopic(7);
    HelpWindow* window = service.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentPage(), help::PageUrl(7));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrava Help: Scale"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Calculating the scale")));

    // A second request while the window is hidden behind others brings the same window forward.
    window->hide();
    service.ShowTopic(0);
    EXPECT_EQ(service.Window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    EXPECT_EQ(window->CurrentPage(), help::ContentsUrl());

    // Back returns to the page before; the contents button comes home again.
    auto* back = window->findChild<QPushButton*>(QStringLiteral("CmdHelpBack"));
    auto* contents = window->findChild<QPushButton*>(QStringLiteral("CmdHelpContents"));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(contents, nullptr);
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(window->CurrentPage(), help::PageUrl(7));
    contents->click();
    EXPECT_EQ(window->CurrentPage(), help::ContentsUrl());
}

TEST_F(HelpTest, EveryPageLoadsWithATitle) {
    HelpWindow window;
    for (const help::TopicPage& entry : help::TopicPages) {
        SCOPED_TRACE(entry.Topic);
        window.ShowTopic(entry.Topic);
        EXPECT_EQ(window.CurrentPage().fileName(), QString::fromLatin1(entry.Page));
        EXPECT_TRUE(window.PageTitle().startsWith(QStringLiteral("Kestrava Help: ")));
        EXPECT_GT(window.Browser()->document()->characterCount(), 400);
    }
}

// The pages say what the program does; each case names a behaviour that a test of the windows or the
// printing holds, and the words that once said otherwise.
TEST_F(HelpTest, PagesDescribeWhatTheProgramDoes) {
    struct Case {
        const char* Page;
        const char* Says;
        const char* Never;
    };
    const Case cases[] = {
        // A closed history window is hidden, its record kept (HistoryWindowsTest).
        {"topic10.html", "its lines and its total are kept", "removes its tick and its contents"},
        // Only a depth of 0 set in the dialog hides the Volumes window; Start and Redraw show it.
        {"topic10.html", "Setting the depth to 0 hides the Volumes window", "hidden while no depth is set"},
        // The printed tablet area is an outline, not a fill (PrintingTest).
        {"printing.html", "the outline of the tablet area in dark grey", "the tablet area in dark grey,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page);
        QTextDocument page;
        page.setHtml(ReadPage(QStringLiteral(":/help/") + QString::fromLatin1(c.Page)));
        const QString text = page.toPlainText().simplified();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.Says))) << c.Says;
        EXPECT_FALSE(text.contains(QString::fromLatin1(c.Never))) << c.Never;
    }
}

} // namespace
} // namespace kestrava
