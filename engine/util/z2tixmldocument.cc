//------------------------------------------------------------------------------
//  z2tixmldocument.cc
//------------------------------------------------------------------------------
#include "engine/util/z2tixmldocument.h"
#include "engine/util/zstring.h"
#include "engine/util/zxmlfile.h"
#include "foundation/io/xmltext.h"

#include <cstring>

namespace
{

// Reads XML into a TinyXML tree and writes it back with printers of its own. LoadFile reads the
// whole file and hands it to ParseText, which turns down embedded zero bytes before
// IO::ParseXmlText builds the tree. For saving, PrintDocument and PrintIndented produce the full
// text in memory and one call writes it; PrintCompact gives the one-line form. Both printers share
// the tag helpers and Escape, so a change to the escaping affects both layouts and has to match
// what the parser decodes.
void
Indent(int depth, std::string& out)
{
    out.append(4 * depth, ' ');
}

/// "<name" and the element's attributes, values escaped
void
AppendOpenTag(const TiXmlElement* elm, std::string& out)
{
    // The tag is left unclosed because the callers end it differently, depending on whether
    // children follow. Names go out as they stand; only the values are escaped.
    out.push_back('<');
    out.append(elm->Value());
    for (const TiXmlAttribute* a = elm->FirstAttribute(); a; a = a->Next())
    {
        out.push_back(' ');
        out.append(a->Name());
        out.append("=\"");
        // Called without the element text mode, so blanks in a value stay plain. The escaped quote
        // matters here, as a bare one would end the value.
        Z2TiXmlDocument::Escape(a->Value(), out);
        out.push_back('"');
    }
}

/// "</name>"
void
AppendCloseTag(const TiXmlElement* elm, std::string& out)
{
    out.append("</");
    out.append(elm->Value());
    out.push_back('>');
}
} // namespace

//------------------------------------------------------------------------------
Z2TiXmlDocument::Z2TiXmlDocument() :
    bom(false),
    refusal(0)
{
}

//------------------------------------------------------------------------------
void
Z2TiXmlDocument::Escape(const char* text, std::string& out, bool elementText)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char* p = text; *p; ++p)
    {
        // Unsigned, because UTF-8 bytes from 0x80 up could be negative as char and would then pass
        // the test for control characters; this way they are copied unchanged.
        unsigned char c = (unsigned char)*p;
        // The order of the tests matters: p[-1] is read only when p is not the start. p[1] can be
        // read because *p is not the terminator. In "a  b" the first blank stays and the second is
        // escaped, giving "a &#x20;b"; a text of one blank is escaped as well.
        if (elementText && (' ' == c) && ((p == text) || (' ' == p[-1]) || (0 == p[1])))
        {
            // a leading, trailing or repeated blank
            out.append("&#x20;");
            continue;
        }
        switch (c)
        {
            case '&': out.append("&amp;"); break;
            case '<': out.append("&lt;"); break;
            case '>': out.append("&gt;"); break;
            case '"': out.append("&quot;"); break;
            default:
                if (c < 0x20)
                {
                    // the parser would condense or drop them otherwise
                    out.append("&#x");
                    // Two digits are enough below 0x20: a line feed, value 10, takes hex[0] and
                    // hex[10] and becomes "&#x0A;".
                    out.push_back(hex[c >> 4]);
                    out.push_back(hex[c & 15]);
                    out.push_back(';');
                }
                else
                {
                    out.push_back((char)c);
                }
                break;
        }
    }
}

//------------------------------------------------------------------------------
bool
Z2TiXmlDocument::ParseText(const char* text, size_t len)
{
    this->Clear();
    this->ClearError();
    // A document can be parsed into repeatedly; a reason left from the last text would otherwise
    // hide the new error in ErrorText.
    this->refusal = 0;
    // The length is tested first, so that memcmp does not read past a shorter text. The mark is
    // remembered for PrintDocument, which writes it out again.
    this->bom = (len >= 3 && 0 == memcmp(text, "\xEF\xBB\xBF", 3));
    // The text needs a terminating zero at text[len], since strlen runs up to it. With the bytes
    // a, b, zero, c and len 4 strlen gives 2, and the text is refused instead of being cut off
    // silently after "ab".
    if (strlen(text) != len)
    {
        this->SetError(TIXML_ERROR_EMBEDDED_NULL, 0, 0, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const char* why = 0;
    bool ok = IO::ParseXmlText(*this, text, len, &why);
    // Only a refusal by the text scan is kept. For other failures this stays 0 and ErrorText falls
    // back to TinyXML's description.
    this->refusal = IO::IsXmlTextRefusal(why) ? why : 0;
    return ok;
}

//------------------------------------------------------------------------------
const char*
Z2TiXmlDocument::ErrorText() const
{
    if (!this->Error())
    {
        return "";
    }
    return this->refusal ? this->refusal : this->ErrorDesc();
}

//------------------------------------------------------------------------------
bool
Z2TiXmlDocument::LoadFile()
{
    zString name(this->Value());
    return this->LoadFile(name);
}

//------------------------------------------------------------------------------
bool
Z2TiXmlDocument::LoadFile(const zString& filename)
{
    this->Clear();
    this->ClearError();
    this->refusal = 0;
    // Set before reading, so the document knows its file even after a failed load and LoadFile
    // without an argument can try again.
    this->SetValue(filename.Get());

    std::string contents;
    if (!zXmlFile::ReadAll(filename, contents))
    {
        this->SetError(TIXML_ERROR_OPENING_FILE, 0, 0, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // An empty file fails without setting an error, so ErrorText returns "" here; the caller has
    // to go by the return value.
    if (contents.empty())
    {
        return false;
    }
    // c_str supplies the terminating zero ParseText depends on, while size also counts zero bytes
    // inside the file, which lets the check there find them.
    return this->ParseText(contents.c_str(), contents.size());
}

//------------------------------------------------------------------------------
bool
Z2TiXmlDocument::SaveFile(const zString& filename, std::string* why) const
{
    std::string text;
    // The text is complete in memory before the file is touched.
    this->PrintDocument(text);
    return zXmlFile::WriteAll(filename, text, why);
}

//------------------------------------------------------------------------------
/**
    The layout of TinyXML's own printer: four blanks per level, an element
    with a single text child on one line, an empty element as "<name />".
*/
void
Z2TiXmlDocument::PrintDocument(std::string& out) const
{
    if (this->bom)
    {
        out.append("\xEF\xBB\xBF");
    }
    for (const TiXmlNode* node = this->FirstChild(); node; node = node->NextSibling())
    {
        PrintIndented(node, 0, out);
        out.push_back('\n');
    }
}

//------------------------------------------------------------------------------
void
Z2TiXmlDocument::PrintIndented(const TiXmlNode* node, int depth, std::string& out)
{
    switch (node->Type())
    {
        case TiXmlNode::TINYXML_ELEMENT:
        {
            const TiXmlElement* elm = node->ToElement();
            Indent(depth, out);
            AppendOpenTag(elm, out);
            const TiXmlNode* first = elm->FirstChild();
            if (0 == first)
            {
                out.append(" />");
            }
            else if (first == elm->LastChild() && first->ToText() && !first->ToText()->CDATA())
            {
                out.push_back('>');
                Escape(first->Value(), out, true);
                AppendCloseTag(elm, out);
            }
            else
            {
                out.push_back('>');
                for (const TiXmlNode* child = first; child; child = child->NextSibling())
                {
                    // Text follows directly, without a break that would be added to it. An element
                    // a at depth 0 with the text x and an empty child b prints its open tag and x
                    // on one line, b on the next behind four blanks, and the closing tag on a
                    // third.
                    if (!child->ToText())
                    {
                        out.push_back('\n');
                    }
                    PrintIndented(child, depth + 1, out);
                }
                out.push_back('\n');
                Indent(depth, out);
                AppendCloseTag(elm, out);
            }
            break;
        }
        case TiXmlNode::TINYXML_TEXT:
        {
            const TiXmlText* text = node->ToText();
            // A "]]>" inside the value would end the section early, so such a text is written as
            // ordinary escaped text: the value survives, the CDATA form does not.
            if (text->CDATA() && 0 == strstr(text->Value(), "]]>"))
            {
                out.push_back('\n');
                Indent(depth, out);
                out.append("<![CDATA[");
                out.append(text->Value());
                out.append("]]>\n");
            }
            else
            {
                Escape(text->Value(), out, true);
            }
            break;
        }
        case TiXmlNode::TINYXML_COMMENT:
            Indent(depth, out);
            out.append("<!--");
            // Not escaped, since XML expands no entities inside comments; an escaped "&" would be
            // read back as "&amp;".
            out.append(node->Value());
            out.append("-->");
            break;
        case TiXmlNode::TINYXML_UNKNOWN:
            Indent(depth, out);
            out.push_back('<');
            out.append(node->Value());
            out.push_back('>');
            break;
        case TiXmlNode::TINYXML_DECLARATION:
        {
            const TiXmlDeclaration* decl = node->ToDeclaration();
            out.append("<?xml ");
            // Empty fields are left out. Each part ends in its own blank, so the closing mark
            // follows correctly whichever of them are present.
            if (*decl->Version())
            {
                out.append("version=\"").append(decl->Version()).append("\" ");
            }
            if (*decl->Encoding())
            {
                out.append("encoding=\"").append(decl->Encoding()).append("\" ");
            }
            if (*decl->Standalone())
            {
                out.append("standalone=\"").append(decl->Standalone()).append("\" ");
            }
            out.append("?>");
            break;
        }
        default:
            break;
    }
}

//------------------------------------------------------------------------------
void
Z2TiXmlDocument::PrintCompact(const TiXmlNode* node, std::string& out)
{
    switch (node->Type())
    {
        case TiXmlNode::TINYXML_ELEMENT:
        {
            const TiXmlElement* elm = node->ToElement();
            AppendOpenTag(elm, out);
            const TiXmlNode* first = elm->FirstChild();
            if (0 == first)
            {
                out.append("/>");
                // Leaves the switch, so that no closing tag is added to an element that has closed
                // itself.
                break;
            }
            out.push_back('>');
            if (first == elm->LastChild() && first->ToText())
            {
                Escape(first->Value(), out, true);
            }
            else
            {
                for (const TiXmlNode* child = first; child; child = child->NextSibling())
                {
                    PrintCompact(child, out);
                }
            }
            AppendCloseTag(elm, out);
            break;
        }
        case TiXmlNode::TINYXML_COMMENT:
            out.append("<!-- ");
            out.append(node->Value());
            out.append(" -->");
            break;
        case TiXmlNode::TINYXML_UNKNOWN:
            out.push_back('<');
            out.append(node->Value());
            out.push_back('>');
            break;
        case TiXmlNode::TINYXML_TEXT:
            // CDATA is not told apart here: the value is kept as escaped text, the section marks
            // are not.
            Escape(node->Value(), out, true);
            break;
        case TiXmlNode::TINYXML_DECLARATION:
        {
            const TiXmlDeclaration* decl = node->ToDeclaration();
            out.append("<?xml");
            if (*decl->Version())
            {
                out.append(" version=\"").append(decl->Version()).append("\"");
            }
            if (*decl->Encoding())
            {
                out.append(" encoding=\"").append(decl->Encoding()).append("\"");
            }
            if (*decl->Standalone())
            {
                out.append(" standalone=\"").append(decl->Standalone()).append("\"");
            }
            out.append("?>");
            break;
        }
        // A document node ends up here and prints nothing; to print a whole document, pass its
        // children one by one.
        default:
            break;
    }
}
