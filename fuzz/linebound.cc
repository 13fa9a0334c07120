//------------------------------------------------------------------------------
//  linebound.cc
//------------------------------------------------------------------------------
#include "fuzz/linebound.h"
#include <cstdio>
#include <cstdlib>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"

namespace
{
/// the length of the open line of each kind of text
class LineCheck : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { Check(s, this->print); }
    void Error(const Util::String& s) override { Check(s, this->error); }
    void Warning(const Util::String& s) override { Check(s, this->warning); }
    void Confirm(const Util::String& s) override { Check(s, this->confirm); }
    void DebugOut(const Util::String& s) override { Check(s, this->debug); }

private:
    // The count carries over between calls, so a line printed in pieces is measured whole: 1500
    // bytes without a newline, then 600 more, stop the run at byte 549 of the second text.
    static void Check(const Util::String& s, size_t& open)
    {
        const char* text = s.AsCString();
        for (const char* c = text; *c; c++)
        {
            open = ('\n' == *c) ? 0 : open + 1;
            // The newline itself is not counted: 2048 bytes and a newline pass, the 2049th byte
            // aborts at once, before the line is finished.
            if (open > (size_t)LineBound::MaxLine)
            {
                fprintf(stderr, "a printed line is longer than %d bytes: %.300s...\n", (int)LineBound::MaxLine,
                        c + 1 - LineBound::MaxLine > text ? c + 1 - LineBound::MaxLine : text);
                abort();
            }
        }
    }
    // One count per kind, so an unfinished warning does not lengthen the next printed line.
    size_t print = 0, error = 0, warning = 0, confirm = 0, debug = 0;
};
} // namespace

namespace LineBound
{
void
Attach()
{
    if (IO::Console::HasInstance() && IO::Console::Instance()->IsOpen())
    {
        // Each call adds a new handler whose counts start at zero.
        IO::Console::Instance()->AttachHandler(Ptr<IO::ConsoleHandler>(new LineCheck));
    }
}
} // namespace LineBound
