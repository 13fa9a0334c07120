//------------------------------------------------------------------------------
//  infolog.cc
//------------------------------------------------------------------------------
#include "framework/util/infolog.h"
#include <cstring>

namespace Util
{
// Collects the lines of one log entry and renders them as an indented XML element. Sections share
// the content array with plain lines, stored as strings that start with a marker. A section start
// waits in pending until AddLine commits it, so BeginSection and EndSection must be called in
// properly nested pairs. AsXml reads the markers back to set the indentation, and one name table
// serves both conversions between level bits and text.
FoundationImplementClass(Util::InfoLog, Foundation::RefCounted);

const char* const InfoLog::BeginSectionMarker = "$beg$";
const char* const InfoLog::EndSectionMarker = "$end$";

namespace
{
// Both markers must keep this length, since AsXml cuts this many characters off to get the title:
// "$beg$Load" gives "Load".
const int MarkerLength = 5;

struct LevelName
{
    int bit;
    const char* text;
    const char* pattern;
};
const LevelName LevelNames[] = {
    { InfoLog::Debug, "Debug", "*debug*" },
    { InfoLog::Warning, "Warning", "*warning*" },
    { InfoLog::Error, "Error", "*error*" },
    { InfoLog::Graphic, "Graphic", "*graphic*" },
    { InfoLog::Sound, "Sound", "*sound*" },
    { InfoLog::LevelDesign, "LevelDesign", "*leveldesign*" },
    { InfoLog::Programming, "Programming", "*programming*" },
    { InfoLog::Testing, "Testing", "*testing*" },
};

bool
StartsWith(const zString& s, const char* prefix)
{
    return 0 == strncmp(s.Get(), prefix, strlen(prefix));
}
} // namespace

InfoLog::InfoLog() :
    logLevel(0),
    hasContent(false)
{
}

InfoLog::~InfoLog()
{
}

void
InfoLog::BeginSection(const zString& title)
{
    this->pending.Append(zString(BeginSectionMarker) + title);
}

void
InfoLog::EndSection(const zString& title)
{
    // A non-empty pending means the innermost section got no line, so its waiting start is taken
    // back and no end is written.
    if (this->pending.IsEmpty())
    {
        this->content.Append(zString(EndSectionMarker) + title);
    }
    else
    {
        this->pending.EraseIndex(this->pending.Size() - 1);
    }
}

void
InfoLog::AddLine(const zString& line)
{
    this->hasContent = true;
    // Starts go in before the line, outermost first, so begin A, begin B, line x gives "$beg$A",
    // "$beg$B", "x".
    this->content.AppendArray(this->pending);
    this->pending.Clear();
    this->content.Append(line);
}

void
InfoLog::AddLines(const Util::Array<zString>& lines)
{
    for (const zString& line : lines)
    {
        this->AddLine(line);
    }
}

zString
InfoLog::EscapeXml(const zString& text)
{
    zString out;
    // A single pass over the source text keeps the "&" of an inserted entity from being escaped
    // again.
    for (const char* c = text.Get(); *c; c++)
    {
        switch (*c)
        {
        case '&': out.Append("&amp;"); break;
        case '<': out.Append("&lt;"); break;
        case '>': out.Append("&gt;"); break;
        case '"': out.Append("&quot;"); break;
        case '\'': out.Append("&apos;"); break;
        default: out.AppendRange(c, 1); break;
        }
    }
    return out;
}

zString
InfoLog::AsXml() const
{
    zString xml("<InfoLog Description='");
    xml.Append(EscapeXml(this->description));
    xml.Append("' Source='");
    xml.Append(EscapeXml(this->source));
    xml.Append("' LogLevel='");
    xml.Append(EscapeXml(LevelToString(this->logLevel)));
    xml.Append("'>\n");
    zString indent("  ");
    for (const zString& line : this->content)
    {
        zString text = line;
        bool opens = false;
        if (StartsWith(line, EndSectionMarker))
        {
            // The indent shrinks before an end line and grows after a start line, so both titles
            // of a section align. Surplus ends stop at an empty indent.
            if (indent.Length() > 1)
            {
                indent.Set(indent.Get(), indent.Length() - 2);
            }
            text = line.ExtractToEnd(MarkerLength);
        }
        else if (StartsWith(line, BeginSectionMarker))
        {
            text = line.ExtractToEnd(MarkerLength);
            opens = true;
        }
        xml.Append(indent);
        xml.Append(EscapeXml(text));
        xml.Append("\n");
        if (opens)
        {
            indent.Append("  ");
        }
    }
    xml.Append("</InfoLog>\n");
    return xml;
}

zString
InfoLog::LevelToString(int level)
{
    if (0 == level)
    {
        return zString("Non");
    }
    zString s;
    for (const LevelName& n : LevelNames)
    {
        if (level & n.bit)
        {
            if (!s.IsEmpty())
            {
                s.Append(" | ");
            }
            s.Append(n.text);
        }
    }
    return s;
}

int
InfoLog::StringToLevel(const zString& text)
{
    // The patterns are lower case, so the text is lowered first. "Warning | Error" gives 0x2 | 0x4
    // = 6, which LevelToString turns back into the same text.
    zString lower = text;
    lower.ToLower();
    int level = 0;
    for (const LevelName& n : LevelNames)
    {
        if (zString::MatchPattern(lower, n.pattern))
        {
            level |= n.bit;
        }
    }
    return level;
}
} // namespace Util
