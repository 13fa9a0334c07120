#pragma once
//------------------------------------------------------------------------------
/**
    The credits screen's content and clock, apart from its window.

    HvCreditLine: one line of the credit list; headings and roles are drawn
    in the highlight colour, other lines in white.

    HvCredits: the fixed list of 133 lines (19 pages of 7), each a locale key
    of a heading, role or name, a blank line or the separator.

    HvCreditsPager: the page cycle on the GUI clock. A page is held for five
    seconds at full opacity, fades out by 0.02 a frame, the next page (after
    page 18 the first again) is filled while invisible and fades in by 0.02
    a frame; reaching full opacity starts the next hold.
*/
#include "engine/util/zstring.h"
#include "foundation/util/array.h"

namespace UI
{
struct HvCreditLine
{
    zString text;
    bool heading = false;
    bool role = false;
};

namespace HvCredits
{
enum Kind
{
    Heading,
    HeadingRole,
    Role,
    Name,
    Blank,
    Separator,
};
struct Entry
{
    Kind kind;
    /// the locale key; null for blanks and separators
    const char* key;
};

static const int LinesPerPage = 7;
static const int NumPages = 19;
/// the 18 asterisks of a separator line
extern const char* const SeparatorText;

/// the list in its order; count receives its length
const Entry* Table(int& count);
/// the list with its texts: each key's text from lookup (system code page),
/// converted to UTF-8; blanks empty and separators as they are, unconverted
Util::Array<HvCreditLine> BuildCreditList(zString (*lookup)(const char* key));
} // namespace HvCredits

class HvCreditsPager
{
public:
    /// what the pager asks of the window
    class View
    {
    public:
        virtual ~View() = default;
        /// fills the seven labels with the lines of the page, at full opacity
        virtual void ShowPage(int page) = 0;
        /// gives every line label this opacity
        virtual void ApplyAlpha(float alpha) = 0;
    };

    static constexpr double HoldSeconds = 5.0;
    static constexpr float FadeStep = 0.02f;

    /// page 0, full opacity, no fade under way
    void Reset();
    /// the current page is fully visible from GUI time t on
    void StartHold(double t) { this->holdStart = t; }
    /// one frame at GUI time t
    void Frame(double t, View& view);

    int GetPage() const { return this->page; }
    float GetAlpha() const { return this->alpha; }
    bool IsFadedOut() const { return this->fadedOut; }
    double GetHoldStart() const { return this->holdStart; }

private:
    int page = 0;
    bool fadedOut = false;
    bool pageSwitched = false;
    float alpha = 1.0f;
    double holdStart = 0.0;
};
} // namespace UI
