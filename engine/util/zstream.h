#pragma once
//------------------------------------------------------------------------------
/**
    @class zStream

    XML read-and-write stream: one XML document in memory, a current
    element that is moved by path or by child and sibling steps, and typed
    attributes with fixed number formats. Files are read and written whole;
    in string mode the document comes from a text and nothing is written.

    Paths are element names separated by '/'. A path beginning with '/'
    starts at the document (its first name is the root element's), any
    other at the current element; "." stays, ".." goes to the parent.

    Errors. By default a file that cannot be read, a path that leads
    nowhere in SetToNode, a path above the root, a missing attribute in
    GetString and a failed save are fatal errors: the program's own files
    are expected to be sound. A reader of outside input (match files,
    tables from users) calls SetFatalErrors(false) after construction.
    Then each of those failures, a read or move that finds no current
    element (after an earlier failure) and GetText without a text child
    record an error instead, and the call returns a neutral value (false,
    null, the empty string, 0, a zero vector, the identity matrix).
    Recording keeps the first error's text; HasError() and GetError() tell
    the caller, ClearError() forgets it. Vector and matrix attributes with
    the wrong number of parts are recorded in this mode as well; in the
    default mode missing parts read as 0. Calls that break the stream's
    own protocol (not open, opened twice, writing in Read mode, an empty
    name or path) stay fatal assertions in both modes.

    Every text the stream prints (files, GetChildrenAsText,
    GetDocumentAsText) has &, <, >, " and control characters escaped, so
    it parses back to the same values.

    TinyXML's condensing of white space in texts is one process-wide
    setting (TiXmlBase::SetCondenseWhiteSpace), on unless someone turns it
    off.
*/
#include "engine/util/zstring.h"

class TiXmlElement;
class TiXmlNode;
class Z2TiXmlDocument;
class vector3;
class vector4;
class matrix44;
namespace Util { template<class TYPE> class Array; }

class zStream
{
public:
    enum Mode
    {
        None = 0,
        Read = 1,
        Write = 2,
        ReadWrite = 3,
        String = 4,
    };

    zStream();
    zStream(const zString& filename);
    /// closes the stream, saving in Write and ReadWrite mode
    virtual ~zStream();

    void SetFilename(const zString& name);
    const zString& GetFilename() const;
    /// convert attribute values between UTF-8 in the document and ANSI in memory
    void SetUTF8Conversion(bool b);
    bool GetUTF8Conversion() const;

    /// open the file in Read, Write or ReadWrite mode; on failure the stream stays closed
    virtual bool Open(Mode mode);
    /// parse a text; false for an empty or malformed text, the stream stays open at document level
    virtual bool OpenString(const zString& text);
    /// close, saving in Write and ReadWrite mode unless skipSaving
    virtual bool Close(bool skipSaving = false);
    bool IsOpen() const;
    /// the last Open in Write or ReadWrite mode found no file
    bool FileCreated() const;
    Mode GetMode() const;

    /// false: report failures on the document through HasError instead of stopping
    void SetFatalErrors(bool b);
    bool GetFatalErrors() const;
    bool HasError() const;
    const zString& GetError() const;
    /// why the last Close could not write the file ("No space left on device")
    const zString& GetSaveError() const { return this->saveError; }
    void ClearError();

    /// the element at the path, or null
    TiXmlElement* FindNode(const zString& path);
    bool HasNode(const zString& path);
    /// make the element at the path current; false when there is none
    bool SetToNode(const zString& path);
    /// first child element (with that name unless empty) becomes current; false and no change when none
    bool SetToFirstChild(const zString& name = zString());
    /// next sibling element (with that name unless empty) becomes current; when none the parent does, false
    bool SetToNextChild(const zString& name = zString());
    /// the parent becomes current (null at the document); false without a parent
    bool SetToParent();
    /// SetToNode, then step through the siblings until the attribute has the value
    void SetToNodeByAttribute(const zString& nodeName, const zString& attribute, const zString& value);
    zString GetCurrentNodeName();
    zString GetCurrentNodePath();
    /// line of the current element in the parsed text, from 1; 0 without one
    int GetCurrentNodeLineNumber() const;

    /// append a child element to the current element (to the document at document level); it becomes current
    bool BeginNode(const zString& name);
    /// the parent becomes current
    void EndNode();

    bool HasAttr(const zString& name);
    zString GetString(const zString& name);
    /// true for "1", "true" and "True" only
    bool GetBool(const zString& name);
    int GetInt(const zString& name);
    float GetFloat(const zString& name);
    vector3 GetVector3(const zString& name);
    vector4 GetVector4(const zString& name);
    /// four rows "x,y,z" joined by ';'; the fourth column is the identity's
    matrix44 GetMatrix44(const zString& name);

    zString GetOptString(const zString& name, const zString& defValue);
    bool GetOptBool(const zString& name, bool defValue);
    int GetOptInt(const zString& name, int defValue);
    float GetOptFloat(const zString& name, float defValue);
    vector3 GetOptVector3(const zString& name, const vector3& defValue);
    vector4 GetOptVector4(const zString& name, const vector4& defValue);
    matrix44 GetOptMatrix44(const zString& name, const matrix44& defValue);
    /// names of the current element's attributes in document order
    Util::Array<zString> GetAttrs();

    void SetString(const zString& name, const zString& value);
    void SetBool(const zString& name, bool b);
    void SetInt(const zString& name, int i);
    void SetFloat(const zString& name, float f);
    void SetVector3(const zString& name, const vector3& v);
    void SetVector4(const zString& name, const vector4& v);
    void SetMatrix44(const zString& name, const matrix44& m);

    /// the current element's first child is a text
    bool HasText();
    zString GetText();
    /// the current element's children printed as XML on one line
    zString GetChildrenAsText();
    void GetChildrenAsText(zString& text);
    /// the document's first top-level node printed the same way
    zString GetDocumentAsText();

private:
    bool Fail(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    bool CheckCurNode();
    bool ReadFloats(const zString& name, const zString& text, float* out, int count, const char* what);
    void AssertWritable() const;

    bool utf8Conversion;
    zString filename;
    Mode mode;
    bool fileCreated;
    Z2TiXmlDocument* doc;
    TiXmlElement* curNode;
    bool fatalErrors;
    zString error;
    zString saveError;
};
