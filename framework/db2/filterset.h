#pragma once
//------------------------------------------------------------------------------
/**
    @class Db2::FilterSet

    The condition of a query as a token tree: comparisons of an attribute
    with a value, And, Or, Not and parenthesised blocks, in the order they
    are added. The back end turns the tree into a WHERE clause with one
    placeholder per comparison and binds the comparisons' values in the
    same order.
*/
#include "engine/util/zvariant.h"
#include "framework/attr/attribute.h"
#include "framework/foundation/refcounted.h"
#include "framework/util/simpletree.h"
#include "foundation/core/ptr.h"

namespace Db2
{
class Command;

class Token
{
public:
    enum Type
    {
        Equal = 0,
        NotEqual = 1,
        Greater = 2,
        Less = 3,
        GreaterEqual = 4,
        LessEqual = 5,
        And = 6,
        Or = 7,
        Not = 8,
        Block = 9,
        Root = 10,
    };

    Token() : type(Root) {}
    Token(Type t) : type(t) {}
    Token(Type t, const Attr::Attribute& attr) : type(t), attrId(attr.GetAttrId()), value(attr.GetValue()) {}

    Type GetType() const { return this->type; }
    const Attr::AttrId& GetAttrId() const { return this->attrId; }
    const zVariant& GetValue() const { return this->value; }

private:
    Type type;
    Attr::AttrId attrId;
    zVariant value;
};

class FilterSet : public Foundation::RefCounted
{
    FoundationDeclareClass(FilterSet);
public:
    typedef Util::SimpleTree<Token>::Node Node;

    FilterSet();

    /// the tree as SQL text (back end)
    virtual zString AsSqlWhere();
    /// binds the comparisons' values from firstIndex on (back end)
    virtual void BindValuesToCommand(Command* cmd, int firstIndex);

    /// removes every token and value
    void Clear();
    void BeginBlock();
    /// closes the current block; an empty block, or one that begins with
    /// And or Or or ends with And, Or or Not, is fatal
    void EndBlock();
    void AddEqualCheck(const Attr::Attribute& attr);
    void AddGreaterCheck(const Attr::Attribute& attr);
    void AddLessCheck(const Attr::Attribute& attr);
    void AddGreaterOrEqualCheck(const Attr::Attribute& attr);
    void AddLessOrEqualCheck(const Attr::Attribute& attr);
    void AddAnd();
    void AddOr();
    void AddNot();
    bool IsEmpty() const { return this->tree.Root().IsEmpty(); }
    bool IsDirty() const { return this->isDirty; }
    void SetDirty(bool b) { this->isDirty = b; }
    /// the comparisons' values in the order they were added
    const Util::Array<Attr::Attribute>& GetBindValues() const { return this->bindValues; }

protected:
    ~FilterSet() override;
    Node& GetRoot() { return this->tree.Root(); }

private:
    void AddCheck(Token::Type type, const Attr::Attribute& attr);
    void AddOperator(Token::Type type);

    bool isDirty;
    Util::SimpleTree<Token> tree;
    Node* curToken;
    Util::Array<Attr::Attribute> bindValues;
};
} // namespace Db2
