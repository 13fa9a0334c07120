//------------------------------------------------------------------------------
//  zstream.cc
//------------------------------------------------------------------------------
#include "engine/util/zstream.h"
#include "engine/util/z2tixmldocument.h"
#include "engine/util/zxmlerror.h"
#include "engine/util/zxmlfile.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/core/debug.h"
#include "foundation/util/array.h"

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

//------------------------------------------------------------------------------
/**
    Split like strtok: every character of seps separates, empty pieces
    vanish.
*/
std::vector<std::string>
Split(const char* text, const char* seps)
{
    // For example, "/level//item/" split at "/" gives "level" and "item", so doubled, leading and
    // trailing separators make no difference to a path.
    std::vector<std::string> parts;
    const char* p = text;
    while (*p)
    {
        // Skipping the separators first means that trailing ones lead to the end of the text here,
        // and the loop leaves without adding an empty piece.
        p += strspn(p, seps);
        if (!*p)
        {
            break;
        }
        // The character at p is no separator at this point, so n is at least 1 and the loop moves
        // forward on every pass.
        size_t n = strcspn(p, seps);
        parts.emplace_back(p, n);
        p += n;
    }
    return parts;
}

//------------------------------------------------------------------------------
/**
    atof in the "C" locale whatever the process locale is.
*/
float
ParseFloat(const char* s)
{
    // std::from_chars skips no white space and takes no leading '+', both of which atof accepts,
    // so they are consumed by hand before the call.
    while (' ' == *s || '\t' == *s || '\n' == *s || '\r' == *s || '\f' == *s || '\v' == *s)
    {
        s++;
    }
    bool neg = false;
    if ('+' == *s)
    {
        s++;
    }
    else if ('-' == *s)
    {
        neg = true;
        s++;
    }
    // The sign has been taken off already. Without this test from_chars would accept a second
    // minus, and "--5" would read as 5 instead of 0.
    if ('+' == *s || '-' == *s)
    {
        return 0.0f;
    }
    const char* end = s + strlen(s);
    double d = 0.0;
    // Parsing stops at the first character that doesn't fit the number, so "1.5abc" gives 1.5. The
    // decimal separator is a point whatever the locale.
    std::from_chars_result r = std::from_chars(s, end, d, std::chars_format::general);
    // On a range error from_chars leaves d unchanged, so the sign of the exponent decides what the
    // number becomes: "1e-999" turns into 0 and "1e999" into infinity.
    if (r.ec == std::errc::result_out_of_range)
    {
        const char* e = strpbrk(s, "eE");
        d = (e && '-' == e[1]) ? 0.0 : HUGE_VAL;
    }
    else if (r.ec != std::errc())
    {
        // Text that doesn't start with a number, the empty string included, reads as 0.
        d = 0.0;
    }
    if (neg)
    {
        d = -d;
    }
    // Converting a double beyond the float range is undefined, so such values become infinity
    // before the cast. "1e39" fits a double but exceeds FLT_MAX and takes this path. A NaN fails
    // both comparisons and passes through the cast.
    if (d > FLT_MAX)
    {
        return HUGE_VALF;
    }
    if (d < -FLT_MAX)
    {
        return -HUGE_VALF;
    }
    return (float)d;
}

//------------------------------------------------------------------------------
/**
    atoi, but a number beyond the int range is clamped.
*/
int
ParseInt(const char* s)
{
    errno = 0;
    // Base 10 is fixed, so "010" is ten and not octal. Parsing stops at the first foreign
    // character: "12abc" gives 12, and text without digits gives 0.
    long l = strtol(s, 0, 10);
    // Where long is wider than int, "3000000000" arrives here intact and is cut to INT_MAX.
    // Numbers too big even for long are saturated by strtol and end up at the same limits.
    if (l > INT_MAX)
    {
        return INT_MAX;
    }
    if (l < INT_MIN)
    {
        return INT_MIN;
    }
    return (int)l;
}

//------------------------------------------------------------------------------
/**
    "%.6f" in the "C" locale.
*/
void
AppendFloat(std::string& out, float f)
{
    // The longest finite float needs 47 characters: a sign, 39 digits, the point and six decimals.
    // The conversion therefore can't run out of room.
    char buf[64];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), (double)f, std::chars_format::fixed, 6);
    // std::to_chars writes no terminating zero, so the end of the text is taken from r.ptr. As an
    // example, 0.5 is appended as "0.500000".
    out.append(buf, r.ptr);
}

/// num values, each as AppendFloat, separated by ','
void
AppendFloats(std::string& out, const float* values, int num)
{
    // Three values 1, 2 and 3 become "1.000000,2.000000,3.000000", a form that ReadFloats splits
    // again at the commas. Nothing is appended when num is 0.
    for (int i = 0; i < num; i++)
    {
        if (i > 0)
        {
            out.push_back(',');
        }
        AppendFloat(out, values[i]);
    }
}

} // namespace

//------------------------------------------------------------------------------
zStream::zStream() :
    utf8Conversion(false),
    mode(None),
    fileCreated(false),
    doc(0),
    curNode(0),
    fatalErrors(true)
{
}

//------------------------------------------------------------------------------
zStream::zStream(const zString& name) :
    utf8Conversion(false),
    filename(name),
    mode(None),
    fileCreated(false),
    doc(0),
    curNode(0),
    fatalErrors(true)
{
}

//------------------------------------------------------------------------------
zStream::~zStream()
{
    // A stream that is still open is saved here in Write and ReadWrite mode. To throw changes
    // away, call Close(true) before the object is destroyed.
    if (this->IsOpen())
    {
        this->Close(false);
    }
}

//------------------------------------------------------------------------------
void zStream::SetFilename(const zString& name) { this->filename = name; }
const zString& zStream::GetFilename() const { return this->filename; }
void zStream::SetUTF8Conversion(bool b) { this->utf8Conversion = b; }
bool zStream::GetUTF8Conversion() const { return this->utf8Conversion; }
// Owning a document is what counts as open. After OpenString has returned false the document still
// exists, so the stream must be closed before it can be opened again.
bool zStream::IsOpen() const { return 0 != this->doc; }
bool zStream::FileCreated() const { return this->fileCreated; }
zStream::Mode zStream::GetMode() const { return this->mode; }
void zStream::SetFatalErrors(bool b) { this->fatalErrors = b; }
bool zStream::GetFatalErrors() const { return this->fatalErrors; }
bool zStream::HasError() const { return this->error.IsValid(); }
const zString& zStream::GetError() const { return this->error; }
void zStream::ClearError() { this->error.Clear(); }

//------------------------------------------------------------------------------
/**
    A failure on the document: fatal by default, else the first one is kept.
    Always returns false.
*/
bool
zStream::Fail(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    zXmlError::Record(this->fatalErrors, this->error, fmt, args);
    va_end(args);
    return false;
}

//------------------------------------------------------------------------------
/**
    There is no current element: a programming fault on the program's own
    files, a failure to report on outside input.
*/
bool
zStream::CheckCurNode()
{
    // The current element is null at document level, which is where a stream stands after Open in
    // Write mode, after a failed SetToNode or after stepping up from the root.
    if (this->curNode)
    {
        return true;
    }
    if (this->fatalErrors)
    {
        z_barf("this->curNode", __FILE__, __LINE__);
    }
    return this->Fail("zStream: no current node in '%s'!", Core::QuotedText(this->filename.Get()).Get());
}

//------------------------------------------------------------------------------
void
zStream::AssertWritable() const
{
    z_assert(this->IsOpen());
    // String mode is accepted as well: attributes of a parsed text can be changed in memory,
    // although Close writes nothing for it.
    z_assert((Write == this->mode) || (ReadWrite == this->mode || (String == this->mode)));
}

//------------------------------------------------------------------------------
bool
zStream::Open(Mode m)
{
    z_assert(!this->IsOpen());
    z_assert(this->filename.IsValid());
    z_assert(0 == this->curNode);
    z_assert((Read == m) || (Write == m) || (ReadWrite == m));

    this->fileCreated = false;
    this->mode = m;
    // The answer is needed twice below: it sets fileCreated, and it decides whether ReadWrite
    // loads the file or starts with an empty document.
    bool exists = zXmlFile::Exists(this->filename);
    if (!exists && ((Write == m) || (ReadWrite == m)))
    {
        this->fileCreated = true;
    }
    this->doc = new Z2TiXmlDocument;
    // Write mode doesn't read an existing file; its content is replaced when Close saves. The
    // current element stays null here, so the first BeginNode creates the root element directly
    // under the document.
    if ((Write == m) || ((ReadWrite == m) && !exists))
    {
        this->doc->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
        return true;
    }
    // A file that parses but holds no root element counts as a failure too, because the stream
    // would have no element to start from.
    if (!this->doc->LoadFile(this->filename) || (0 == this->doc->RootElement()))
    {
        // The document and mode are reset before the failure is reported, so that a caller who
        // goes on finds the stream closed and may call Open again.
        delete this->doc;
        this->doc = 0;
        this->mode = None;
        return this->Fail("zStream::Open() Failed to read file '%s'!", Core::QuotedText(this->filename.Get()).Get());
    }
    this->curNode = this->doc->RootElement();
    return true;
}

//------------------------------------------------------------------------------
bool
zStream::OpenString(const zString& text)
{
    z_assert(!this->IsOpen());
    z_assert(0 == this->curNode);
    this->fileCreated = false;
    this->mode = String;
    this->doc = new Z2TiXmlDocument;
    // An empty text records no error. The stream stays open with an empty document and no current
    // element, and BeginNode can build a tree from there.
    if (text.IsEmpty())
    {
        return false;
    }
    if (!this->doc->ParseText(text.Get(), text.Length()) || (0 == this->doc->RootElement()))
    {
        // Row and description have to be fetched before the calls below clear the document and its
        // error state.
        int row = this->doc->ErrorRow();
        std::string desc = this->doc->Error() ? this->doc->ErrorText() : "no root element";
        // Whatever was parsed before the error is dropped, which leaves the same empty document as
        // an empty text does.
        this->doc->Clear();
        this->doc->ClearError();
        // Malformed text is not fatal in the default mode; there the return value alone reports
        // it. In recording mode an earlier error is kept and this one is not stored.
        if (!this->fatalErrors && !this->error.IsValid())
        {
            char buf[256];
            snprintf(buf, sizeof(buf), "zStream::OpenString(): malformed XML text (%s, line %d)!", desc.c_str(), row);
            this->error = buf;
        }
        return false;
    }
    this->curNode = this->doc->RootElement();
    return true;
}

//------------------------------------------------------------------------------
bool
zStream::Close(bool skipSaving)
{
    z_assert(this->IsOpen());
    // Clearing at the start makes GetSaveError speak of the latest Close only, whether or not that
    // one saves.
    this->saveError.Clear();
    if (String != this->mode)
    {
        z_assert(this->filename.IsValid());
        if (!skipSaving && ((Write == this->mode) || (ReadWrite == this->mode)))
        {
            std::string why;
            if (!this->doc->SaveFile(this->filename, &why))
            {
                // A failed save closes the stream all the same. The document is freed, so its
                // content can't be saved by a second Close; the reason survives in saveError.
                delete this->doc;
                this->doc = 0;
                this->curNode = 0;
                this->mode = None;
                this->saveError = why.empty() ? "the file cannot be written" : why.c_str();
                return this->Fail("zStream::Close(): Failed to write file '%s': %s", Core::QuotedText(this->filename.Get()).Get(), why.c_str());
            }
        }
    }
    // The document owns all nodes linked into it, so element pointers obtained from FindNode
    // become invalid here. The current element is one of them and must be null before the next
    // Open, which asserts it.
    delete this->doc;
    this->doc = 0;
    this->curNode = 0;
    this->mode = None;
    return true;
}

//------------------------------------------------------------------------------
TiXmlElement*
zStream::FindNode(const zString& path)
{
    z_assert(this->IsOpen());
    z_assert(path.Length() > 0);

    TiXmlNode* node;
    // Starting at the document makes the first step look for the root element. With "/level/item",
    // "level" is matched against the document's children and "item" against those of "level".
    if ('/' == path.Get()[0])
    {
        node = this->doc;
    }
    else
    {
        if (0 == this->curNode)
        {
            if (this->fatalErrors)
            {
                z_barf("0 != this->curNode", __FILE__, __LINE__);
            }
            this->Fail("zStream::FindNode(%s): no current node!", Core::QuotedText(path.Get()).Get());
            return 0;
        }
        node = this->curNode;
    }

    std::vector<std::string> steps = Split(path.Get(), "/");
    for (const std::string& step : steps)
    {
        if (step == ".")
        {
            continue;
        }
        if (step == "..")
        {
            TiXmlNode* parent = node->Parent();
            // The parent of the root element is the document, and the document itself has no
            // parent. Both cases are refused, so ".." can't leave the tree of elements.
            if ((0 == parent) || (TiXmlNode::TINYXML_DOCUMENT == parent->Type()))
            {
                this->Fail("zStream::FindNode(%s): path points above root node!", Core::QuotedText(path.Get()).Get());
                return 0;
            }
            node = parent;
        }
        else
        {
            // The first child with the name is taken, so a path can't select a later sibling of
            // the same name; SetToNextChild reaches those.
            node = node->FirstChildElement(step.c_str());
            if (0 == node)
            {
                // A missing element is no failure at this level, since HasNode uses the same
                // search to ask. SetToNode does the reporting.
                return 0;
            }
        }
    }
    // The path "/" has no steps and ends on the document, which is no element, so the result is
    // null. The path "." gives the current element.
    return node->ToElement();
}

//------------------------------------------------------------------------------
bool
zStream::HasNode(const zString& path)
{
    // Only a missing element is a quiet false. A path above the root, or a relative path without a
    // current element, still goes through the failure handling in FindNode.
    return 0 != this->FindNode(path);
}

//------------------------------------------------------------------------------
bool
zStream::SetToNode(const zString& p)
{
    z_assert(p.IsValid());
    // The old position is lost even when the search fails. In recording mode the current element
    // is then null, and an absolute path is needed to get back into the tree.
    this->curNode = this->FindNode(p);
    if (0 == this->curNode)
    {
        return this->Fail("zStream::SetToNode(%s): node not found!", Core::QuotedText(p.Get()).Get());
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zStream::SetToFirstChild(const zString& name)
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return false;
    }
    TiXmlElement* child = name.IsValid() ? this->curNode->FirstChildElement(name.Get())
                                         : this->curNode->FirstChildElement();
    // The position is unchanged when no child fits, so the caller needs no SetToParent in that
    // case.
    if (0 == child)
    {
        return false;
    }
    this->curNode = child;
    return true;
}

//------------------------------------------------------------------------------
bool
zStream::SetToNextChild(const zString& name)
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return false;
    }
    TiXmlElement* next = name.IsValid() ? this->curNode->NextSiblingElement(name.Get())
                                        : this->curNode->NextSiblingElement();
    if (0 == next)
    {
        // Going up at the end of the list completes a loop that SetToFirstChild began: after the
        // last child the element that held them is current again. Leaving such a loop early
        // requires a call to SetToParent.
        this->SetToParent();
        return false;
    }
    this->curNode = next;
    return true;
}

//------------------------------------------------------------------------------
bool
zStream::SetToParent()
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return false;
    }
    TiXmlNode* parent = this->curNode->Parent();
    if (0 == parent)
    {
        return false;
    }
    // For the root element the parent is the document, and ToElement gives null for it. The call
    // still returns true, and the stream is then at document level.
    this->curNode = parent->ToElement();
    return true;
}

//------------------------------------------------------------------------------
void
zStream::SetToNodeByAttribute(const zString& nodeName, const zString& attribute, const zString& value)
{
    z_assert(nodeName.IsValid());
    z_assert(attribute.IsValid());
    z_assert(value.IsValid());
    if (!this->SetToNode(nodeName))
    {
        return;
    }
    // Siblings of every name are visited, and GetString reports a failure for one that lacks the
    // attribute. When no value matches, SetToNextChild has already made the parent current as the
    // loop ends.
    while (this->curNode && (this->GetString(attribute) != value))
    {
        if (!this->SetToNextChild(zString()))
        {
            break;
        }
    }
}

//------------------------------------------------------------------------------
zString
zStream::GetCurrentNodeName()
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return zString();
    }
    return zString(this->curNode->Value());
}

//------------------------------------------------------------------------------
zString
zStream::GetCurrentNodePath()
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return zString();
    }
    std::vector<const char*> names;
    // The climb ends at the document, which is no element, so the names are collected from the
    // current element up to the root.
    for (const TiXmlNode* n = this->curNode; n && n->ToElement(); n = n->Parent())
    {
        names.push_back(n->Value());
    }
    std::string path;
    // The names are joined in reverse: "item", "level" becomes "/level/item". The decrement inside
    // the condition lets the unsigned index stop at 0 without wrapping.
    for (size_t i = names.size(); i-- > 0;)
    {
        path.push_back('/');
        path.append(names[i]);
    }
    return zString(path.c_str());
}

//------------------------------------------------------------------------------
int
zStream::GetCurrentNodeLineNumber() const
{
    return this->curNode ? this->curNode->Row() : 0;
}

//------------------------------------------------------------------------------
bool
zStream::BeginNode(const zString& name)
{
    z_assert(this->IsOpen());
    z_assert(Read != this->mode);
    z_assert(name.IsValid());
    // Without a current element the new one goes directly under the document. The casts give both
    // branches the common type TiXmlNode*.
    TiXmlNode* parent = this->curNode ? (TiXmlNode*)this->curNode : (TiXmlNode*)this->doc;
    TiXmlElement* elm = new TiXmlElement(name.Get());
    // LinkEndChild hands the element to the tree, which deletes it together with the document, so
    // it must not be deleted separately.
    parent->LinkEndChild(elm);
    this->curNode = elm;
    return true;
}

//------------------------------------------------------------------------------
void
zStream::EndNode()
{
    z_assert(this->IsOpen());
    z_assert(Read != this->mode);
    z_assert(0 != this->curNode);
    TiXmlNode* parent = this->curNode->Parent();
    z_assert(parent);
    // Ending the root element makes the current element null again. Each EndNode needs a matching
    // BeginNode or an earlier move into the element, since the assertion above stops one at
    // document level.
    this->curNode = parent->ToElement();
}

//------------------------------------------------------------------------------
bool
zStream::HasAttr(const zString& name)
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return false;
    }
    z_assert(name.IsValid());
    // An attribute with an empty value counts as present.
    return 0 != this->curNode->Attribute(name.Get());
}

//------------------------------------------------------------------------------
zString
zStream::GetString(const zString& name)
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return zString();
    }
    z_assert(name.IsValid());
    const char* value = this->curNode->Attribute(name.Get());
    if (0 == value)
    {
        this->Fail("Stream: attribute '%s' doesn't exist on node '%s'!", Core::QuotedText(name.Get()).Get(), Core::QuotedText(this->curNode->Value()).Get());
        return zString();
    }
    zString str(value);
    // This reverses the conversion in SetString, so the flag has to be set the same way for
    // writing and reading if the text is to come back unchanged.
    if (this->utf8Conversion && str.IsValid())
    {
        str.UTF8toANSI();
    }
    return str;
}

//------------------------------------------------------------------------------
bool
zStream::GetBool(const zString& name)
{
    zString s = this->GetString(name);
    // The comparison is exact, so "TRUE" and "yes" are false. In recording mode a missing
    // attribute also ends as false.
    return (0 == strcmp(s.Get(), "1")) || (0 == strcmp(s.Get(), "true")) || (0 == strcmp(s.Get(), "True"));
}

//------------------------------------------------------------------------------
int
zStream::GetInt(const zString& name)
{
    // In recording mode a missing attribute arrives as an empty string and yields 0; HasError
    // tells it from a stored 0.
    return ParseInt(this->GetString(name).Get());
}

//------------------------------------------------------------------------------
float
zStream::GetFloat(const zString& name)
{
    return ParseFloat(this->GetString(name).Get());
}

//------------------------------------------------------------------------------
/**
    Numbers separated by comma, blank or tab into out[0..count-1]; missing
    ones read as 0.
*/
bool
zStream::ReadFloats(const zString& name, const zString& text, float* out, int count, const char* what)
{
    // A run of separators counts as one, so "1, 2 3" has three parts.
    std::vector<std::string> parts = Split(text.Get(), ", \t");
    for (int i = 0; i < count; i++)
    {
        // Every element of out gets a value, even for an empty text. The callers depend on this,
        // as they use the array without looking at the return value.
        out[i] = (i < (int)parts.size()) ? ParseFloat(parts[i].c_str()) : 0.0f;
    }
    // Too many parts are a mismatch as well: "1,2,3,4" read as a vector3 keeps 1, 2 and 3 but
    // returns false. In the default mode the mismatch stays silent, because Fail would be fatal
    // there.
    if ((int)parts.size() != count)
    {
        if (!this->fatalErrors)
        {
            return this->Fail("zStream: attribute '%s' on node '%s' is no valid %s!", Core::QuotedText(name.Get()).Get(),
                              Core::QuotedText(this->curNode ? this->curNode->Value() : "").Get(), what);
        }
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
vector3
zStream::GetVector3(const zString& name)
{
    float f[3];
    this->ReadFloats(name, this->GetString(name), f, 3, "vector3");
    return vector3(f[0], f[1], f[2]);
}

//------------------------------------------------------------------------------
vector4
zStream::GetVector4(const zString& name)
{
    float f[4];
    this->ReadFloats(name, this->GetString(name), f, 4, "vector4");
    return vector4(f[0], f[1], f[2], f[3]);
}

//------------------------------------------------------------------------------
matrix44
zStream::GetMatrix44(const zString& name)
{
    matrix44 m;
    zString text = this->GetString(name);
    std::vector<std::string> rows = Split(text.Get(), ";");
    // A wrong number of rows is recorded, but the rows that exist are still read below, up to four
    // of them.
    if ((rows.size() != 4) && !this->fatalErrors)
    {
        this->Fail("zStream: attribute '%s' on node '%s' is no valid matrix44!", Core::QuotedText(name.Get()).Get(),
                   Core::QuotedText(this->curNode ? this->curNode->Value() : "").Get());
    }
    // In "1,0,0;0,1,0;0,0,1;5,6,7" the last row puts 5, 6 and 7 into m[3][0] to m[3][2]. Missing
    // rows and the fourth column keep what the matrix was constructed with.
    for (int r = 0; (r < 4) && (r < (int)rows.size()); r++)
    {
        float f[3];
        this->ReadFloats(name, zString(rows[r].c_str()), f, 3, "matrix44");
        m.m[r][0] = f[0];
        m.m[r][1] = f[1];
        m.m[r][2] = f[2];
    }
    return m;
}

//------------------------------------------------------------------------------
zString
zStream::GetOptString(const zString& name, const zString& defValue)
{
    // HasAttr is asked first because GetString treats a missing attribute as a failure. The
    // default stands in for an absent attribute only; one that is present but empty gives the
    // empty string.
    return this->HasAttr(name) ? this->GetString(name) : defValue;
}

bool
zStream::GetOptBool(const zString& name, bool defValue)
{
    return this->HasAttr(name) ? this->GetBool(name) : defValue;
}

int
zStream::GetOptInt(const zString& name, int defValue)
{
    // Text that is present but holds no number gives 0 and not defValue.
    return this->HasAttr(name) ? this->GetInt(name) : defValue;
}

float
zStream::GetOptFloat(const zString& name, float defValue)
{
    return this->HasAttr(name) ? this->GetFloat(name) : defValue;
}

vector3
zStream::GetOptVector3(const zString& name, const vector3& defValue)
{
    // A vector with missing parts is not replaced by the default; its missing components read as
    // 0.
    return this->HasAttr(name) ? this->GetVector3(name) : defValue;
}

vector4
zStream::GetOptVector4(const zString& name, const vector4& defValue)
{
    return this->HasAttr(name) ? this->GetVector4(name) : defValue;
}

matrix44
zStream::GetOptMatrix44(const zString& name, const matrix44& defValue)
{
    return this->HasAttr(name) ? this->GetMatrix44(name) : defValue;
}

//------------------------------------------------------------------------------
Util::Array<zString>
zStream::GetAttrs()
{
    z_assert(this->IsOpen());
    Util::Array<zString> names;
    if (!this->CheckCurNode())
    {
        return names;
    }
    for (const TiXmlAttribute* a = this->curNode->FirstAttribute(); a; a = a->Next())
    {
        names.Append(zString(a->Name()));
    }
    return names;
}

//------------------------------------------------------------------------------
void
zStream::SetString(const zString& name, const zString& value)
{
    this->AssertWritable();
    if (!this->CheckCurNode())
    {
        return;
    }
    z_assert(name.IsValid());
    if (this->utf8Conversion && value.IsValid())
    {
        // The value is const, so the conversion works on a local string.
        zString converted(value);
        converted.ANSItoUTF8();
        this->curNode->SetAttribute(name.Get(), converted.Get());
    }
    else
    {
        this->curNode->SetAttribute(name.Get(), value.Get());
    }
}

//------------------------------------------------------------------------------
void
zStream::SetBool(const zString& name, bool b)
{
    // These are two spellings that GetBool understands or rejects exactly, so the value survives a
    // round trip.
    this->SetString(name, zString(b ? "true" : "false"));
}

void
zStream::SetInt(const zString& name, int i)
{
    // The longest int, "-2147483648", takes 11 characters and the terminating zero.
    char buf[16];
    snprintf(buf, sizeof(buf), "%d", i);
    this->SetString(name, zString(buf));
}

void
zStream::SetFloat(const zString& name, float f)
{
    std::string s;
    // Six decimals are kept, so 0.1234567 is stored as "0.123457" and anything below 0.0000005 in
    // size reads back as 0.
    AppendFloat(s, f);
    this->SetString(name, zString(s.c_str()));
}

void
zStream::SetVector3(const zString& name, const vector3& v)
{
    const float values[] = { v.x, v.y, v.z };
    std::string s;
    AppendFloats(s, values, 3);
    this->SetString(name, zString(s.c_str()));
}

void
zStream::SetVector4(const zString& name, const vector4& v)
{
    const float values[] = { v.x, v.y, v.z, v.w };
    std::string s;
    AppendFloats(s, values, 4);
    this->SetString(name, zString(s.c_str()));
}

void
zStream::SetMatrix44(const zString& name, const matrix44& m)
{
    std::string s;
    for (int r = 0; r < 4; r++)
    {
        if (r > 0)
        {
            s.push_back(';');
        }
        // Three of the four columns are written for each row. GetMatrix44 takes the fourth from
        // the identity, so other values in that column don't come back.
        AppendFloats(s, m.m[r], 3);
    }
    this->SetString(name, zString(s.c_str()));
}

//------------------------------------------------------------------------------
bool
zStream::HasText()
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return false;
    }
    const TiXmlNode* child = this->curNode->FirstChild();
    // Only the first child is examined, so a text that follows a comment or an element doesn't
    // count.
    return child && (TiXmlNode::TINYXML_TEXT == child->Type());
}

//------------------------------------------------------------------------------
zString
zStream::GetText()
{
    z_assert(this->IsOpen());
    if (!this->CheckCurNode())
    {
        return zString();
    }
    const TiXmlNode* child = this->curNode->FirstChild();
    // In the default mode calling this on an element without leading text is fatal, so HasText
    // should be asked first when the text is optional.
    if ((0 == child) || (TiXmlNode::TINYXML_TEXT != child->Type()))
    {
        if (this->fatalErrors)
        {
            z_barf("child->Type() == TiXmlNode::TEXT", __FILE__, __LINE__);
        }
        this->Fail("zStream::GetText(): node '%s' has no text!", Core::QuotedText(this->curNode->Value()).Get());
        return zString();
    }
    return zString(child->Value());
}

//------------------------------------------------------------------------------
void
zStream::GetChildrenAsText(zString& text)
{
    std::string out;
    out.reserve(4096);
    // Without a current element the result is empty and no error is recorded, unlike in GetText.
    if (this->curNode)
    {
        for (const TiXmlNode* child = this->curNode->FirstChild(); child; child = child->NextSibling())
        {
            Z2TiXmlDocument::PrintCompact(child, out);
        }
    }
    text = zString(out.c_str());
}

//------------------------------------------------------------------------------
zString
zStream::GetChildrenAsText()
{
    zString text;
    this->GetChildrenAsText(text);
    return text;
}

//------------------------------------------------------------------------------
zString
zStream::GetDocumentAsText()
{
    std::string out;
    // A closed stream or an empty document gives an empty string here, without an assertion or a
    // recorded error.
    if (this->doc && this->doc->FirstChild())
    {
        Z2TiXmlDocument::PrintCompact(this->doc->FirstChild(), out);
    }
    return zString(out.c_str());
}
