#include <gtest/gtest.h>

#include <clocale>

// Every test program runs in the locale of its environment, as the program does (the window toolkit
// takes it at start), so a run under a decimal-comma locale finds whatever depends on it.
int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
