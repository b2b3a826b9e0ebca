#pragma once

namespace Plumora::IABrowser {

/// How the in-app browser shows a page (also sent to the plug-in).
struct DisplayOptions {
    /// The page may navigate to other pages.
    bool navigation_enabled = false;
    /// HTML input elements are allowed.
    bool input_html_tags_enabled = false;

    /// Both false.
    static DisplayOptions GetDefaultOptions() { return {}; }
    friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

}  // namespace Plumora::IABrowser
