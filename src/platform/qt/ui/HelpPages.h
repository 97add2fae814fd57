#pragma once
#include <QUrl>
#include <array>

namespace kestrava::help {

// A numbered help topic and the page of help/ that explains it.
struct TopicPage {
    int Topic;
    const char* Page;
};

// Every topic number the menus and dialogs ask for. A number not in the table opens the contents.
inline constexpr std::array<TopicPage, 12> TopicPages{{
    {5, "topic5.html"},   // Start and Stop Cut and Fill
    {6, "topic6.html"},   // Units
    {7, "topic7.html"},   // Scale
    {8, "topic8.html"},   // Slope Correction
    {9, "topic9.html"},   // Depth or Interval
    {10, "topic10.html"}, // the history windows of the Window menu
    {11, "topic11.html"}, // Add, Subtract and Reset Accumulators
    {16, "topic16.html"}, // Copy Data to Clipboard and AutoCopy
    {17, "topic17.html"}, // Tablet Configuration, and its Help button
    {23, "topic23.html"}, // Length Mode
    {24, "topic24.html"}, // Rate
    {26, "topic26.html"}, // the Help button of the Add Label box
}};

bool HasPage(int topic);
// qrc:/help/<page> for a topic with a page, the contents (qrc:/help/index.html) otherwise.
QUrl PageUrl(int topic);
QUrl ContentsUrl();
// Makes the compiled-in pages available; safe to call more than once.
void LoadPages();

} // namespace kestrava::help
