//------------------------------------------------------------------------------
//  sqlite3filterset.cc
//------------------------------------------------------------------------------
#include "framework/db2/sqlite3/sqlite3filterset.h"
#include "framework/db2/command.h"
#include "framework/db2/sqlite3/sqlite3names.h"
#include "foundation/util/blob.h"

// Turns a tree of filter tokens into the text after WHERE and binds the values to it. AsSqlWhere
// walks the tree depth first and writes one question mark for each comparison. BindValuesToCommand
// then numbers the values by their position, so the base class's value list must keep the order of
// that walk.
FoundationImplementClass(Db2::Sqlite3FilterSet, Db2::FilterSet)

namespace Db2
{

Sqlite3FilterSet::Sqlite3FilterSet() {}
Sqlite3FilterSet::~Sqlite3FilterSet() {}

//------------------------------------------------------------------------------
zString
Sqlite3FilterSet::AsSqlWhere()
{
    // An empty filter would leave WHERE with nothing after it, so callers test IsEmpty first, as
    // PerformQuery does.
    z_assert(!this->IsEmpty());
    zString text;
    text.Reserve(4096);
    this->RecurseBuildWhere(&this->GetRoot(), text);
    return text;
}

//------------------------------------------------------------------------------
void
Sqlite3FilterSet::RecurseBuildWhere(const Node* curNode, zString& text)
{
    // A filter Level>=5 AND (Kind==1 OR Kind==2) comes out as Level>=? AND ( Kind==? OR Kind==? ),
    // and with firstIndex 0 the values 5, 1 and 2 go to parameters 0, 1 and 2.
    z_assert(0 != curNode);
    const Token& token = curNode->Value();
    const char* op = 0;
    switch (token.GetType())
    {
        case Token::Root:
            for (IndexT i = 0; i < curNode->Size(); i++)
            {
                this->RecurseBuildWhere(&(*curNode)[i], text);
            }
            return;
        case Token::Block:
            // AND binds tighter than OR in SQL, so without the brackets the example would read as
            // (Level>=5 AND Kind==1) OR Kind==2.
            text.Append(" ( ");
            for (IndexT i = 0; i < curNode->Size(); i++)
            {
                this->RecurseBuildWhere(&(*curNode)[i], text);
            }
            text.Append(" ) ");
            return;
        // Connectives are tokens of their own between the comparisons; none is added here, so the
        // tree has to hold them.
        case Token::And:          text.Append(" AND "); return;
        case Token::Or:           text.Append(" OR "); return;
        case Token::Not:          text.Append(" NOT "); return;
        case Token::Equal:        op = "=="; break;
        case Token::NotEqual:     op = "!="; break;
        case Token::Greater:      op = ">"; break;
        case Token::Less:         op = "<"; break;
        case Token::GreaterEqual: op = ">="; break;
        case Token::LessEqual:    op = "<="; break;
        default:
            z_error("Filter::RecurseBuildWhere(): invalid token type!");
    }
    // Only the comparisons get here. The value stays out of the text, so it needs no quoting.
    text.Append(Sqlite3Names::Bare(token.GetAttrId().GetName()));
    text.Append(op);
    text.Append("?");
}

//------------------------------------------------------------------------------
void
Sqlite3FilterSet::BindValuesToCommand(Command* cmd, int firstIndex)
{
    z_assert(0 != cmd);
    const Util::Array<Attr::Attribute>& values = this->GetBindValues();
    for (IndexT i = 0; i < values.Size(); i++)
    {
        const Attr::Attribute& a = values[i];
        // With firstIndex 3 the second value goes to parameter 4.
        int index = firstIndex + i;
        switch (a.GetValueType())
        {
            case Attr::IntType:      cmd->BindInt(index, a.GetInt()); break;
            case Attr::FloatType:    cmd->BindFloat(index, a.GetFloat()); break;
            case Attr::BoolType:     cmd->BindBool(index, a.GetBool()); break;
            case Attr::Vector3Type:  cmd->BindVector3(index, a.GetVector3()); break;
            case Attr::Vector4Type:  cmd->BindVector4(index, a.GetVector4()); break;
            case Attr::StringType:   cmd->BindString(index, a.GetString()); break;
            case Attr::Matrix44Type: cmd->BindMatrix44(index, a.GetMatrix44()); break;
            case Attr::BlobType:     cmd->BindBlob(index, a.GetBlob()); break;
            case Attr::GuidType:     cmd->BindGuid(index, a.GetGuid()); break;
            default:                 break;
        }
    }
}

} // namespace Db2
