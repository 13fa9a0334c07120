#pragma once
//------------------------------------------------------------------------------
/**
    @class IO::XmlReader

    Reads an XML document from any readable stream. A cursor, the current
    node, moves through the elements by "/" paths and by first-child and
    next-sibling steps; attributes of the current element are read as
    strings, booleans, numbers and float tuples.

    The document is outside input: a document that does not parse, a path
    that names no node, a missing attribute or a malformed value is
    reported and answered with false, an empty or a neutral value; the
    program goes on.
*/
#include "foundation/io/streamreader.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/array.h"
#include "foundation/util/string.h"

class TiXmlDocument;
class TiXmlNode;
class TiXmlElement;

namespace IO
{
class XmlReader : public StreamReader
{
    DeclareClass(XmlReader);
public:
    struct Float2
    {
        float x, y;
    };

    XmlReader();
    virtual ~XmlReader();

    /// open the stream and load the document; false with a message when it does not parse
    virtual bool Open();
    virtual void Close();

    bool HasNode(const Util::String& path) const;
    /// move to the node at the path; false with a message when there is none
    bool SetToNode(const Util::String& path);
    bool SetToFirstChild(const Util::String& name = "");
    /// false, and the cursor back on the parent, when there is no further child
    bool SetToNextChild(const Util::String& name = "");
    bool SetToParent();
    Util::String GetCurrentNodeName() const;
    Util::String GetCurrentNodePath() const;
    int GetCurrentNodeLineNumber() const;

    bool HasAttr(const char* name) const;
    Util::Array<Util::String> GetAttrs() const;
    Util::String GetString(const char* name) const;
    bool GetBool(const char* name) const;
    int GetInt(const char* name) const;
    float GetFloat(const char* name) const;
    Float2 GetFloat2(const char* name) const;
    Math::float4 GetFloat4(const char* name) const;
    Math::matrix44 GetMatrix44(const char* name) const;

    Util::String GetOptString(const char* name, const Util::String& defaultValue) const;
    bool GetOptBool(const char* name, bool defaultValue) const;
    int GetOptInt(const char* name, int defaultValue) const;
    float GetOptFloat(const char* name, float defaultValue) const;
    Float2 GetOptFloat2(const char* name, const Float2& defaultValue) const;
    Math::float4 GetOptFloat4(const char* name, const Math::float4& defaultValue) const;
    Math::matrix44 GetOptMatrix44(const char* name, const Math::matrix44& defaultValue) const;

    bool HasContent() const;
    Util::String GetContent() const;

private:
    TiXmlNode* FindNode(const Util::String& path) const;
    /// the attribute's text split at ", \t"; a message when the count is not one of the given
    bool GetFloats(const char* name, float* out, int minCount, int maxCount, int& count) const;

    TiXmlDocument* xmlDocument;
    TiXmlElement* curNode;
};
} // namespace IO
