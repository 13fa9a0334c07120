//------------------------------------------------------------------------------
//  xmlreader.cc
//------------------------------------------------------------------------------
#include "foundation/io/xmlreader.h"
#include "foundation/io/wholefile.h"
#include "foundation/io/xmltext.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <tinyxml.h>
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"

namespace IO
{
// Turns a stream's XML text into a TinyXML tree and answers questions about it through one movable
// cursor. Open builds the tree and puts the cursor on the root element; Close frees the tree, so
// every cursor move and attribute read belongs between the two. Moves that fail leave the cursor
// on an element, never on null, which is what the getters assert. The typed getters all start from
// the attribute text that GetString returns, and the GetOpt variants put a HasAttr test in front
// of them.
ImplementClass(IO::XmlReader, 'XMLR', IO::StreamReader);

using Util::String;

// TinyXML condenses white space for every document of the program.
static struct CondenseWhiteSpace
{
    // Runs during static initialization, since the setting is one global of TinyXML. The nesting
    // scan in xmltext.cc assumes condensed blanks when it steps over element text, so switching
    // this off would let scan and parser disagree.
    CondenseWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(true); }
} condenseWhiteSpace;

//------------------------------------------------------------------------------
XmlReader::XmlReader() : xmlDocument(0), curNode(0)
{
}

//------------------------------------------------------------------------------
XmlReader::~XmlReader()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
/**
    Reads the whole stream, turns "\r\n" and lone "\r" into "\n" and
    parses it. An empty stream, a short read and a parse error fail with a
    message that names the stream.
*/
bool
XmlReader::Open()
{
    // A second Open without a Close in between would lose the only pointer to the first tree.
    z_assert(0 == this->xmlDocument);
    z_assert(0 == this->curNode);
    if (!StreamReader::Open())
    {
        return false;
    }

    // Doubles as the success flag: it stays null only if reading, parsing and the root check all
    // pass.
    const char* error = 0;
    this->xmlDocument = new TiXmlDocument;
    std::string text;
    if (!ReadWholeStream(this->stream.get(), FileKinds::XmlText, text))
    {
        error = "too large or short read";
    }
    else if (text.empty())
    {
        error = "empty stream";
    }
    else
    {
        // The line ends are rewritten in place. That works because out never runs ahead of in:
        // each step reads at least one character and writes exactly one. "a\r\n\rb" has 5
        // characters and becomes "a\n\nb" with out at 4: the first '\r' swallows the '\n' behind
        // it, the second stands alone.
        char* buf = &text[0];
        const Stream::Size size = (Stream::Size)text.size();
        size_t out = 0;
        for (Stream::Size in = 0; in < size; in++)
        {
            if (buf[in] == '\r')
            {
                buf[out++] = '\n';
                if (in + 1 < size && buf[in + 1] == '\n')
                {
                    in++;
                }
            }
            else
            {
                buf[out++] = buf[in];
            }
        }
        // Only the first out characters count; behind them text still holds leftovers from before
        // the rewrite. A failed parse has already set error, so the root check is for text that
        // parses but holds no element, such as a lone comment.
        if (ParseXmlText(*this->xmlDocument, buf, out, &error) && (0 == this->xmlDocument->RootElement()))
        {
            error = "no root element";
        }
    }

    if (0 == error)
    {
        // Relative paths start from here until the cursor is moved.
        this->curNode = this->xmlDocument->RootElement();
        return true;
    }
    if (this->stream->GetURI().IsValid())
    {
        z_warning("XmlReader::Open(): failed to open stream as XML '%s'\nTinyXML error: %s!\n",
                  Core::QuotedText(this->stream->GetURI().AsLogString().AsCString()).Get(), error);
    }
    else
    {
        z_warning("XmlReader::Open(): failed to open stream as XML!\nTinyXML error: %s\n", error);
    }
    // Must come after the messages above, because error may point to a description that the
    // document itself owns.
    delete this->xmlDocument;
    this->xmlDocument = 0;
    // The base class is closed directly, since this class's own Close asserts that a document
    // exists. Afterwards the reader is closed and both pointers are null, as the next Open
    // requires.
    StreamReader::Close();
    return false;
}

//------------------------------------------------------------------------------
void
XmlReader::Close()
{
    z_assert(0 != this->xmlDocument);
    // Deleting the document frees every node in it, including the one under the cursor, so both
    // pointers are cleared together.
    delete this->xmlDocument;
    this->xmlDocument = 0;
    this->curNode = 0;
    StreamReader::Close();
}

//------------------------------------------------------------------------------
/**
    "/" alone is the document node; ".", ".." and runs of "/" work as in
    file paths. ".." above the root element gives null with a message.
*/
TiXmlNode*
XmlReader::FindNode(const String& path) const
{
    z_assert(this->IsOpen());
    z_assert(path.IsValid());
    bool absolute = (path.AsCString()[0] == '/');
    TiXmlNode* node;
    if (absolute)
    {
        // The document is the parent of the root element, so the first name of an absolute path
        // has to be the root's own: "/scene/node" looks for "scene" first.
        node = this->xmlDocument;
    }
    else
    {
        z_assert(0 != this->curNode);
        node = this->curNode;
    }
    Util::Array<String> tokens;
    path.Tokenize("/", tokens);
    for (int i = 0; i < tokens.Size(); i++)
    {
        const String& cur = tokens[i];
        if (cur == ".")
        {
            continue;
        }
        if (cur == "..")
        {
            // Reached only by absolute paths such as "/..", because climbing here from an element
            // returns null below. The document has no parent, and going on would leave node null
            // for the next token.
            if (node == this->xmlDocument)
            {
                return 0;
            }
            node = node->Parent();
            if (node == this->xmlDocument)
            {
                z_warning("XmlStream::FindNode(%s): path points above root node!\n", Core::QuotedText(path.AsCString()).Get());
                return 0;
            }
            continue;
        }
        TiXmlNode* child = node->FirstChild();
        // The first sibling whose value matches is taken and the search never backtracks. With
        // <r><a/><a><b/></a></r> and the cursor on r, "a/b" enters the first a, finds no b and
        // gives null. Text and comment nodes take part too, their value being their text.
        while (child && 0 != strcmp(child->Value(), cur.AsCString()))
        {
            child = child->NextSibling();
        }
        if (0 == child)
        {
            return 0;
        }
        node = child;
    }
    return node;
}

//------------------------------------------------------------------------------
bool
XmlReader::HasNode(const String& path) const
{
    // Any kind of node counts here, so "/" gives true although SetToNode refuses it.
    return 0 != this->FindNode(path);
}

//------------------------------------------------------------------------------
bool
XmlReader::SetToNode(const String& path)
{
    z_assert(this->IsOpen());
    z_assert(path.IsValid());
    TiXmlNode* node = this->FindNode(path);
    // The cursor can stand only on elements; the document, text and comments turn into null here
    // and are refused like a missing node. The cursor then stays where it was.
    TiXmlElement* element = node ? node->ToElement() : 0;
    if (0 == element)
    {
        z_warning("XmlReader::SetToNode(%s): node to found!\n", Core::QuotedText(path.AsCString()).Get());
        return false;
    }
    this->curNode = element;
    return true;
}

//------------------------------------------------------------------------------
bool
XmlReader::SetToFirstChild(const String& name)
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    // An empty name accepts any element. Text and comments between elements are skipped in both
    // cases.
    TiXmlElement* child = name.IsEmpty() ? this->curNode->FirstChildElement()
                                         : this->curNode->FirstChildElement(name.AsCString());
    if (child)
    {
        this->curNode = child;
        return true;
    }
    return false;
}

//------------------------------------------------------------------------------
bool
XmlReader::SetToNextChild(const String& name)
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    TiXmlElement* sib = name.IsEmpty() ? this->curNode->NextSiblingElement()
                                       : this->curNode->NextSiblingElement(name.AsCString());
    if (sib)
    {
        this->curNode = sib;
        return true;
    }
    // Ends a loop over children with the cursor back where SetToFirstChild found it, so the caller
    // must not call SetToParent as well. In <r><a/><b/></r>, the steps from r are a, then b, then
    // false with the cursor on r. On the root element the move up fails and the cursor stays.
    this->SetToParent();
    return false;
}

//------------------------------------------------------------------------------
/**
    The document node is no element; the root element has no parent to
    move to.
*/
bool
XmlReader::SetToParent()
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    TiXmlNode* parent = this->curNode->Parent();
    TiXmlElement* element = parent ? parent->ToElement() : 0;
    if (0 == element)
    {
        return false;
    }
    this->curNode = element;
    return true;
}

//------------------------------------------------------------------------------
String
XmlReader::GetCurrentNodeName() const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    return String(this->curNode->Value());
}

//------------------------------------------------------------------------------
String
XmlReader::GetCurrentNodePath() const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    Util::Array<String> names;
    // Walks upwards and inserts at the front, so the names end up root first: c inside b inside a
    // gives "/a/b/c". Siblings of the same name share one path, and FindNode resolves it to the
    // first of them.
    for (TiXmlNode* node = this->curNode; node && node != this->xmlDocument; node = node->Parent())
    {
        names.Insert(0, String(node->Value()));
    }
    String path;
    for (int i = 0; i < names.Size(); i++)
    {
        path.Append("/");
        path.Append(names[i]);
    }
    return path;
}

//------------------------------------------------------------------------------
int
XmlReader::GetCurrentNodeLineNumber() const
{
    z_assert(this->curNode);
    // TinyXML counts rows from 1.
    return this->curNode->Row();
}

//------------------------------------------------------------------------------
bool
XmlReader::HasAttr(const char* name) const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    z_assert(0 != name && 0 != name[0]);
    // An attribute that is present but empty has a non-null value, so it counts as existing.
    return 0 != this->curNode->Attribute(name);
}

//------------------------------------------------------------------------------
Util::Array<String>
XmlReader::GetAttrs() const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    Util::Array<String> result;
    for (const TiXmlAttribute* a = this->curNode->FirstAttribute(); a; a = a->Next())
    {
        result.Append(String(a->Name()));
    }
    return result;
}

//------------------------------------------------------------------------------
String
XmlReader::GetString(const char* name) const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    z_assert(0 != name && 0 != name[0]);
    const char* val = this->curNode->Attribute(name);
    if (0 == val)
    {
        // The empty result looks the same as that of an empty attribute; HasAttr tells them apart.
        z_warning("XmlReader: attribute '%s' doesn't exist on node '%s'!\n", Core::QuotedText(name).Get(), Core::QuotedText(this->curNode->Value()).Get());
        return String();
    }
    return String(val);
}

//------------------------------------------------------------------------------
bool
XmlReader::GetBool(const char* name) const
{
    String s = this->GetString(name);
    const char* t = s.AsCString();
    if (0 == strcasecmp(t, "yes") || 0 == strcasecmp(t, "on") || 0 == strcasecmp(t, "true"))
    {
        return true;
    }
    if (0 == strcasecmp(t, "no") || 0 == strcasecmp(t, "off") || 0 == strcasecmp(t, "false"))
    {
        return false;
    }
    // A missing attribute has already been reported by GetString, so only a present one with
    // another text is reported here. flag="1" is such a text and reads as false.
    if (this->HasAttr(name))
    {
        z_warning("XmlReader: attribute '%s' on node '%s': Invalid string value for bool!\n", Core::QuotedText(name).Get(),
                  Core::QuotedText(this->curNode->Value()).Get());
    }
    return false;
}

//------------------------------------------------------------------------------
int
XmlReader::GetInt(const char* name) const
{
    return this->GetString(name).AsInt();
}

//------------------------------------------------------------------------------
float
XmlReader::GetFloat(const char* name) const
{
    return this->GetString(name).AsFloat();
}

//------------------------------------------------------------------------------
bool
XmlReader::GetFloats(const char* name, float* out, int minCount, int maxCount, int& count) const
{
    String s = this->GetString(name);
    Util::Array<String> tokens;
    s.Tokenize(", \t", tokens);
    count = tokens.Size();
    // On a wrong count nothing is written to out, and callers rely on their array being untouched.
    // The upper bound also keeps the loop below within an array of maxCount floats.
    if (count < minCount || count > maxCount)
    {
        if (this->HasAttr(name))
        {
            z_warning("XmlReader: attribute '%s' on node '%s' holds %d numbers, not %d!\n", Core::QuotedText(name).Get(),
                      Core::QuotedText(this->curNode->Value()).Get(), count, maxCount);
        }
        return false;
    }
    for (int i = 0; i < count; i++)
    {
        out[i] = tokens[i].AsFloat();
    }
    return true;
}

//------------------------------------------------------------------------------
XmlReader::Float2
XmlReader::GetFloat2(const char* name) const
{
    // The zeros are the answer when the count is not 2, since GetFloats then leaves f alone: "3"
    // gives (0, 0).
    float f[2] = { 0.0f, 0.0f };
    int count;
    this->GetFloats(name, f, 2, 2, count);
    Float2 result = { f[0], f[1] };
    return result;
}

//------------------------------------------------------------------------------
Math::float4
XmlReader::GetFloat4(const char* name) const
{
    float f[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    int count;
    // Three numbers are accepted and leave the fourth at zero: "1 2 3" gives (1, 2, 3, 0), while
    // "1 2" gives all zeros.
    if (!this->GetFloats(name, f, 3, 4, count))
    {
        f[0] = f[1] = f[2] = f[3] = 0.0f;
    }
    return Math::float4(f[0], f[1], f[2], f[3]);
}

//------------------------------------------------------------------------------
Math::matrix44
XmlReader::GetMatrix44(const char* name) const
{
    float f[16];
    int count;
    // f holds no values until this succeeds, so the failure path must return without reading it.
    if (!this->GetFloats(name, f, 16, 16, count))
    {
        return Math::matrix44();
    }
    return Math::matrix44(Math::float4(f[0], f[1], f[2], f[3]), Math::float4(f[4], f[5], f[6], f[7]),
                          Math::float4(f[8], f[9], f[10], f[11]), Math::float4(f[12], f[13], f[14], f[15]));
}

//------------------------------------------------------------------------------
String XmlReader::GetOptString(const char* name, const String& d) const { return this->HasAttr(name) ? this->GetString(name) : d; }
// The default stands in only for a missing attribute, without a message. A present but malformed
// one goes through the plain getter: flag="maybe" with a default of true gives false and a
// warning.
bool XmlReader::GetOptBool(const char* name, bool d) const { return this->HasAttr(name) ? this->GetBool(name) : d; }
int XmlReader::GetOptInt(const char* name, int d) const { return this->HasAttr(name) ? this->GetInt(name) : d; }
float XmlReader::GetOptFloat(const char* name, float d) const { return this->HasAttr(name) ? this->GetFloat(name) : d; }
XmlReader::Float2 XmlReader::GetOptFloat2(const char* name, const Float2& d) const { return this->HasAttr(name) ? this->GetFloat2(name) : d; }
// Likewise, a present attribute with two numbers gives zeros, not d.
Math::float4 XmlReader::GetOptFloat4(const char* name, const Math::float4& d) const { return this->HasAttr(name) ? this->GetFloat4(name) : d; }
Math::matrix44 XmlReader::GetOptMatrix44(const char* name, const Math::matrix44& d) const { return this->HasAttr(name) ? this->GetMatrix44(name) : d; }

//------------------------------------------------------------------------------
bool
XmlReader::HasContent() const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    TiXmlNode* child = this->curNode->FirstChild();
    // Only the first child is looked at: <a>text<b/></a> has content, <a><b/>text</a> has none.
    // CDATA counts as text, and TinyXML drops text that is only blanks.
    return child && (child->Type() == TiXmlNode::TINYXML_TEXT);
}

//------------------------------------------------------------------------------
String
XmlReader::GetContent() const
{
    z_assert(this->IsOpen());
    z_assert(0 != this->curNode);
    TiXmlNode* child = this->curNode->FirstChild();
    // The same test as in HasContent, which callers can ask first to avoid the message.
    if (0 == child || child->Type() != TiXmlNode::TINYXML_TEXT)
    {
        z_warning("XmlReader: node '%s' has no text content!\n", Core::QuotedText(this->curNode->Value()).Get());
        return String();
    }
    // Text behind a child element is not included: "one<b/>two" gives "one".
    return String(child->Value());
}
} // namespace IO
