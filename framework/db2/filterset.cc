//------------------------------------------------------------------------------
//  filterset.cc
//------------------------------------------------------------------------------
#include "framework/db2/filterset.h"

// Grows a query's condition as a token tree and keeps the compared values beside it. curToken is
// the node that receives new tokens: the root at first, a block's node from BeginBlock until its
// EndBlock. A comparison goes both into the tree and into bindValues, so walking the tree in
// depth-first order meets the comparisons in the order of their values. A Equal 1, And, then a
// block of B Equal 2, Or, C Equal 3 gives bindValues 1, 2, 3.
FoundationImplementClass(Db2::FilterSet, Foundation::RefCounted)

namespace Db2
{

// tree is declared before curToken and so is built first; its root must exist when curToken takes
// the address.
FilterSet::FilterSet() :
    isDirty(false),
    curToken(&tree.Root())
{
}

FilterSet::~FilterSet() {}

zString
FilterSet::AsSqlWhere()
{
    z_error("Db2::FilterSet::AsSqlWhere() called!");
}

void
FilterSet::BindValuesToCommand(Command* cmd, int firstIndex)
{
    z_error("Db2::FilterSet::BindValuesToCommand() called!");
}

//------------------------------------------------------------------------------
void
FilterSet::Clear()
{
    this->tree.Root().Clear();
    this->bindValues.Clear();
    // A block still open went with the tree, so the insertion point has to return to the root.
    this->curToken = &this->tree.Root();
    this->isDirty = true;
}

//------------------------------------------------------------------------------
void
FilterSet::BeginBlock()
{
    z_assert(0 != this->curToken);
    this->curToken = &this->curToken->Append(Token(Token::Block));
    this->isDirty = true;
}

//------------------------------------------------------------------------------
void
FilterSet::EndBlock()
{
    z_assert(0 != this->curToken);
    z_assert(this->curToken->HasParent());
    z_assert(this->curToken->Value().GetType() != Token::Root);
    // These checks look at the block's direct children. Not may come first, since it stands before
    // its operand, but not last.
    z_assert(this->curToken->Front().Value().GetType() != Token::And);
    z_assert(this->curToken->Front().Value().GetType() != Token::Or);
    z_assert(this->curToken->Back().Value().GetType() != Token::And);
    z_assert(this->curToken->Back().Value().GetType() != Token::Or);
    z_assert(this->curToken->Back().Value().GetType() != Token::Not);
    this->curToken = &this->curToken->Parent();
    this->isDirty = true;
}

//------------------------------------------------------------------------------
void
FilterSet::AddCheck(Token::Type type, const Attr::Attribute& attr)
{
    z_assert(0 != this->curToken);
    this->curToken->Append(Token(type, attr));
    this->bindValues.Append(attr);
    this->isDirty = true;
}

void
FilterSet::AddOperator(Token::Type type)
{
    z_assert(0 != this->curToken);
    this->curToken->Append(Token(type));
    this->isDirty = true;
}

void FilterSet::AddEqualCheck(const Attr::Attribute& a) { this->AddCheck(Token::Equal, a); }
void FilterSet::AddGreaterCheck(const Attr::Attribute& a) { this->AddCheck(Token::Greater, a); }
void FilterSet::AddLessCheck(const Attr::Attribute& a) { this->AddCheck(Token::Less, a); }
void FilterSet::AddGreaterOrEqualCheck(const Attr::Attribute& a) { this->AddCheck(Token::GreaterEqual, a); }
void FilterSet::AddLessOrEqualCheck(const Attr::Attribute& a) { this->AddCheck(Token::LessEqual, a); }
void FilterSet::AddAnd() { this->AddOperator(Token::And); }
void FilterSet::AddOr() { this->AddOperator(Token::Or); }
void FilterSet::AddNot() { this->AddOperator(Token::Not); }

} // namespace Db2
