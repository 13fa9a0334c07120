#pragma once
//------------------------------------------------------------------------------
/**
    Identifiers in SQL texts. Table, column and index names come from
    database rows and attribute names, so none goes into a statement as it
    stands: a name in quotes has its quote character doubled, and a bare
    name that is not a plain identifier (letters, digits, underscores, not
    a keyword) is put in double quotes. Plain names come out unchanged, so
    the statements keep their usual text.
*/
#include "engine/util/zstring.h"

namespace Db2
{
namespace Sqlite3Names
{
/// 'name' with ' doubled
zString Single(const zString& name);
/// "name" with " doubled
zString Double(const zString& name);
/// the name as it stands when it is a plain identifier, else Double
zString Bare(const zString& name);
/// a file path as an SQL text literal: 'path' with ' doubled
zString Literal(const zString& text);
} // namespace Sqlite3Names
} // namespace Db2
