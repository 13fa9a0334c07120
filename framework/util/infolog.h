#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::InfoLog
    One log entry for a level designer or programmer: description, source,
    a level (bit set of categories) and lines that may nest in named
    sections. A section is kept only when a line was added inside it.
*/
#include "framework/foundation/refcounted.h"
#include "foundation/util/array.h"

namespace Util
{
class InfoLog : public Foundation::RefCounted
{
    FoundationDeclareClass(InfoLog);
public:
    /// log level bits
    enum Level
    {
        Debug = 0x1,
        Warning = 0x2,
        Error = 0x4,
        Graphic = 0x8,
        Sound = 0x10,
        LevelDesign = 0x20,
        Programming = 0x40,
        Testing = 0x80,
    };
    /// prefix of a line that opens a section; the rest is its title
    static const char* const BeginSectionMarker;
    /// prefix of a line that closes a section
    static const char* const EndSectionMarker;

    InfoLog();

    void SetDescription(const zString& s) { this->description = s; }
    const zString& GetDescription() const { return this->description; }
    void SetSource(const zString& s) { this->source = s; }
    const zString& GetSource() const { return this->source; }
    void SetLogLevel(int level) { this->logLevel = level; }
    int GetLogLevel() const { return this->logLevel; }

    /// opens a section; it shows only once a line is added inside it
    void BeginSection(const zString& title);
    /// closes the innermost section, dropping it when it got no line
    void EndSection(const zString& title);
    /// adds a line, committing the pending section markers first
    void AddLine(const zString& line);
    /// adds every line, as AddLine does
    void AddLines(const Util::Array<zString>& lines);
    /// committed lines, markers included
    const Util::Array<zString>& GetContent() const { return this->content; }
    bool HasContent() const { return this->hasContent; }
    bool HasNoPendingSections() const { return this->pending.IsEmpty(); }
    /// the entry as an <InfoLog> element; inserted texts are escaped
    zString AsXml() const;

    /// "Non" for 0, else the set bits' names joined by " | "
    static zString LevelToString(int level);
    /// every bit whose name occurs in the text, case-insensitively
    static int StringToLevel(const zString& text);
    /// text with &, <, >, " and ' replaced by XML entities
    static zString EscapeXml(const zString& text);

protected:
    ~InfoLog() override;

private:
    zString description;
    zString source;
    int logLevel;
    Util::Array<zString> content;
    bool hasContent;
    Util::Array<zString> pending;
};
} // namespace Util
