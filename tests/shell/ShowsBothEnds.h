#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace kestrava::test {

// Whether a number shown in `box` (by `show`, the way the program shows it) can be seen whole: its first
// and its last digit each change the box's pixels when changed. A line edit holding a text too long
// for it hides its end when it shows the start, and its start when it shows the end.
inline ::testing::AssertionResult ShowsBothEnds(QWidget& box, const std::function<void(const QString&)>& show,
                                                const QString& number) {
    const auto look = [&](const QString& text) {
        show(text);
        // A box that widens for its text is laid out again first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return box.grab().toImage();
    };
    const auto other = [](QChar digit) { return digit == QLatin1Char('8') ? QLatin1Char('3') : QLatin1Char('8'); };
    const QImage shown = look(number);
    qsizetype firstDigit = 0, lastDigit = number.size() - 1;
    while (firstDigit < number.size() && !number[firstDigit].isDigit()) ++firstDigit;
    while (lastDigit >= 0 && !number[lastDigit].isDigit()) --lastDigit;
    if (firstDigit >= lastDigit) return ::testing::AssertionFailure() << number.toStdString() << " has no two digits";
    QString first = number, last = number;
    first[firstDigit] = other(first[firstDigit]);
    last[lastDigit] = other(last[lastDigit]);
    const bool firstSeen = look(first) != shown;
    const bool lastSeen = look(last) != shown;
    show(number);
    if (firstSeen && lastSeen) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << number.toStdString() << ": its " << (firstSeen ? "last" : "first")
                                         << " digit cannot be seen";
}

} // namespace kestrava::test
