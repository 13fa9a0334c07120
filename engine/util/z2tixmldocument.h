#pragma once
//------------------------------------------------------------------------------
/**
    @class Z2TiXmlDocument

    The TinyXML document under the XML stream and the workbook reader: loads
    and saves through the engine's file access, and prints every text it
    inserts escaped so that a saved document parses back to the same values.
*/
#include <tinyxml.h>
#include <string>
#include "foundation/io/xmltext.h"

class zString;

class Z2TiXmlDocument : public TiXmlDocument
{
public:
    /// deepest element nesting that is parsed; TinyXML parses recursively
    static const int MaxDepth = IO::MaxXmlDepth;

    Z2TiXmlDocument();

    /// load the file named by the document's value
    bool LoadFile();
    /// load and parse a file; false when it cannot be read, is empty or does not parse
    bool LoadFile(const zString& filename);
    /// print the document into a file, whole or not at all; false with the
    /// reason in why when the file cannot be written
    bool SaveFile(const zString& filename, std::string* why = 0) const;
    /// parse a text held in memory; false on a parse error, on a zero byte
    /// in the text and on a text beyond IO::XmlTextLimits
    bool ParseText(const char* text, size_t len);
    /// why the last load or parse failed (TinyXML's text, or the bound of
    /// IO::XmlTextLimits the text exceeds); empty without an error
    const char* ErrorText() const;
    /// the text parsed last began with a UTF-8 byte-order mark
    bool HasByteOrderMark() const { return this->bom; }

    /// the document as SaveFile writes it (indented, escaped)
    void PrintDocument(std::string& out) const;
    /// one node and its subtree on one line, without white space
    static void PrintCompact(const TiXmlNode* node, std::string& out);
    /// append a text with &, <, >, " and control characters escaped; in
    /// element text also the blanks that condensing white space would lose
    static void Escape(const char* text, std::string& out, bool elementText = false);

private:
    // every text goes through ParseText, the bounded road
    using TiXmlDocument::Parse;
    static void PrintIndented(const TiXmlNode* node, int depth, std::string& out);

    bool bom;
    const char* refusal;   // the scan's reason, or 0
};
