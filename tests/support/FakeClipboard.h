/*
 * Test doubles for clipboard, beeper and help that only record calls in public fields for a test
 * to read; the counters and the topic list keep growing, while the text holds just the latest
 * copy.
 */
#pragma once
#include "platform/Clipboard.h"
#include "platform/Help.h"
#include "platform/Sound.h"

#include <string>
#include <vector>

namespace kestrava::testing {

class FakeClipboard : public Clipboard {
public:
    void SetText(const std::string& text) override {
        Text = text;
        ++Sets;
    }
    std::string Text;
    int Sets = 0;
};

class FakeSound : public Sound {
public:
    void Beep() override { ++Beeps; }
    int Beeps = 0;
};

class FakeHelp : public Help {
public:
    void ShowTopic(int topic) override { Topics.push_back(topic); }
    std::vector<int> Topics;
};

} // namespace kestrava::testing
