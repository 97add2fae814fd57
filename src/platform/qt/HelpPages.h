#pragma once
#include <QUrl>
#include <array>

namespace kestrava::help {

// The topic numbers that have a page of their own; every other number opens the contents.
inline constexpr std::array<int, 12> TopicNumbers{5, 6, 7, 8, 9, 10, 11, 16, 17, 23, 24, 26};

bool HasPage(int topic);
// qrc:/help/topicN.html for a topic with a page, qrc:/help/index.html (the contents) otherwise.
QUrl PageUrl(int topic);
QUrl ContentsUrl();
// Makes the compiled-in pages available; safe to call more than once.
void LoadPages();

} // namespace kestrava::help
