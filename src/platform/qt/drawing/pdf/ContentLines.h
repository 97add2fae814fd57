#pragma once
#include "platform/DrawnLines.h"
#include "platform/PageViewports.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <atomic>
#include <cstddef>
#include <string>

namespace kestrava {

// Limits of one page's reading, so that no file makes it hang.
struct ContentLimits {
    // Forms drawn within forms, at most.
    int MostFormDepth = 32;
    // Bytes of content read at most, counting a form each time it is drawn: a page whose forms draw
    // each other many times over holds nothing a user can take off.
    std::size_t MostContentBytes = std::size_t{512} << 20;
};

// The lines a page's content draws, on its sheet: `content` is the page's content (its streams one
// after the other), `resources` its resource dictionary (a null handle for none) through which the
// forms it draws (Do) are found. What cannot be read is left out with a note; a set `cancel` stops the
// reading where it is.
DrawnLines ReadContentLines(const std::string& content, QPDFObjectHandle resources, const PdfPageFrame& frame,
                            const std::atomic<bool>* cancel = nullptr, const ContentLimits& limits = {});

} // namespace kestrava
