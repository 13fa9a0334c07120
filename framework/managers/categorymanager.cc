/*
 * Keeps the table of entity categories read from the static database, together with each
 * category's template rows and the instance rows of the loaded level. Activation reads the
 * categories and then their templates; LoadInstances later gives each category with an instance
 * table a dataset from the game database, and attrIndex maps an attribute to the categories that
 * have it. Creating and finding instances hands out an Entry: a category name, a value table and a
 * row number. Searches look at the rows in memory first and go to the database only if the caller
 * allows it. Duplicating, renaming and deleting levels works on freshly queried datasets, not on
 * the loaded ones.
 */
#include "framework/managers/categorymanager.h"
#include <set>
#include "framework/attr/attributes.h"
#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/filterset.h"
#include "framework/db2/reader.h"
#include "framework/db2/table.h"
#include "framework/application/app.h"
#include "framework/managers/factorymanager.h"
#include "platform/system/messagebox.h"

namespace Attr
{
// Columns of the "_Categories" table. Only CategoryName is required there: LoadCategories refuses
// a database without it.
const AttributeDefinition CategoryName("CategoryName", ReadOnly, "", NameForm);
const AttributeDefinition IsVirtualCategory("IsVirtualCategory", ReadOnly, false);
const AttributeDefinition IsSpecialCategory("IsSpecialCategory", ReadOnly, false);
const AttributeDefinition CategoryTemplateTable("CategoryTemplateTable", ReadOnly, "", NameForm);
const AttributeDefinition CategoryInstanceTable("CategoryInstanceTable", ReadOnly, "", NameForm);
} // namespace Attr

namespace Managers
{
FoundationImplementClass(Managers::CategoryManager, Game::Manager);

// Set by the constructor and cleared by the destructor, so one manager can exist at a time and
// Instance() asserts outside its lifetime.
CategoryManager* CategoryManager::Singleton = 0;

// A currentCategory of -1 means that no BeginAddCategoryAttrs is open; EndAddCategoryAttrs puts
// the same value back.
CategoryManager::CategoryManager() :
    inBeginAddCategoryAttrs(false),
    currentCategory(-1)
{
    z_assert(0 == Singleton);
    Singleton = this;
}

// OnDeactivate must have run before, since it is the step that lets go of the categories and the
// dummy table.
CategoryManager::~CategoryManager()
{
    z_assert(!this->IsActive());
    Singleton = 0;
}

CategoryManager*
CategoryManager::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

//------------------------------------------------------------------------------
void
CategoryManager::OnActivate()
{
    // Both load steps below read from the static database, so it has to be open already. The game
    // database is not touched until a level is loaded or the database is prepared.
    z_assert(Db2::DbServer::Instance()->IsStaticDatabaseOpen());
    Game::Manager::OnActivate();
    // The names of the template tables come from the categories, so the templates are read second,
    // and not at all when the categories were refused.
    if (this->LoadCategories())
    {
        this->LoadTemplates();
    }
    // This table belongs to no category and takes the rows of CreateDummyInstance.
    this->dummyTable = Db2::DbFactory::Instance()->CreateValueTable();
}

// Nothing is written back here: changed instance rows must have gone through CommitInstances
// before. Emptying categoryArray is also what lets a later activation pass the assertion in
// LoadCategories.
void
CategoryManager::OnDeactivate()
{
    this->categoryArray.Clear();
    this->categoryIndex.Clear();
    this->attrIndex.Clear();
    this->dummyTable = 0;
    Game::Manager::OnDeactivate();
}

namespace
{
/// a world database the program cannot go on with: during start-up the
/// start ends there (status 1)
bool
Refuse(const zString& message)
{
    // Without an App instance the message is only printed. The result is false in both cases, so a
    // caller can report and fail in one statement.
    if (Application::App::HasInstance())
    {
        Application::App::Instance()->Refuse(message);
    }
    else
    {
        z_printf("%s\n", message.Get());
    }
    return false;
}

/// the refusal of a world database without a table it needs
zString
MissingTable(Db2::Database* db, const zString& tableName, const zString& file = zString())
{
    // A valid file name takes the place of the database's own in the message, so the text can name
    // another path than the one that is open.
    zString msg;
    msg.Format("The world database '%s' has no table '%s'!", Core::QuotedText((file.IsValid() ? file : db->GetFilename()).Get()).Get(),
               Core::QuotedText(tableName.Get()).Get());
    return msg;
}

/// the attributes every entity made from a template has in its row
const IndexT NumTemplateEntityAttrs = 3;

// The default case answers every index from 2 up with Transform. A further attribute therefore
// needs its own case as well as a higher NumTemplateEntityAttrs: raising the count alone from 3 to
// 4 would give Transform twice.
Attr::AttrId
TemplateEntityAttr(IndexT i)
{
    switch (i)
    {
        case 0: return Attr::Id;
        case 1: return Attr::_Layers;
        default: return Attr::Transform;
    }
}

/// a table of the game database that PrepareGameDatabase made sure of
Db2::Table*
RequireTable(Db2::Database* db, const zString& tableName)
{
    // A missing table is an assertion here and not an error result, so callers use the pointer
    // without testing it. They have to make or check the tables first.
    z_assert2(db->HasTable(tableName), MissingTable(db, tableName).Get());
    return db->GetTable(tableName);
}
} // namespace

// Fills categoryArray in row order and maps each name to its position in categoryIndex: the
// category of row 2 sits at index 2. That number is also what attrIndex and currentCategory hold,
// so the array must not be reordered while they are in use. A false result has already been
// reported through Refuse.
bool
CategoryManager::LoadCategories()
{
    z_assert(this->categoryArray.IsEmpty());
    Db2::Database* db = Db2::DbServer::Instance()->GetStaticDatabase();
    if (!db->HasTable("_Categories"))
    {
        return Refuse(MissingTable(db, "_Categories"));
    }
    Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(db);
    reader->SetTableName("_Categories");
    // Tested on the table before the reader opens, so that a missing name column gets a message of
    // its own and the loop can read the name without asking.
    if (!db->GetTable("_Categories")->HasColumn(Attr::CategoryName))
    {
        return Refuse(Db2::MissingColumn(db, "_Categories", Attr::CategoryName));
    }
    if (!reader->Open())
    {
        zString msg;
        msg.Format("CategoryManager::LoadCategories(): error opening _Category table of '%s'! %s", Core::QuotedText(db->GetFilename().Get()).Get(),
                   ::Platform::OneLine(reader->GetError().Get()).c_str());
        return Refuse(msg);
    }
    int num = reader->GetNumRows();
    // a table without rows has no categories
    if (num > 0)
    {
        this->categoryArray.Reserve(num);
        this->categoryIndex.Reserve(num);
    }
    for (int i = 0; i < num; i++)
    {
        reader->SetToRow(i);
        Category cat;
        // the other columns read as their defaults where the table lacks them
        cat.name = reader->GetString(Attr::CategoryName);
        // The name is the key of every category lookup, and most entry points assert that it is
        // valid, so one row without a name ends the whole load. This path leaves before the Close
        // at the end and has to close the reader itself.
        if (!cat.name.IsValid())
        {
            reader->Close();
            zString msg;
            msg.Format("The world database '%s' has an empty '%s' in its table '_Categories'!", Core::QuotedText(db->GetFilename().Get()).Get(),
                       Attr::CategoryName.GetName().Get());
            return Refuse(msg);
        }
        // HasAttr stands first so that GetBool is not called for a column the table lacks; the
        // flag is then false.
        cat.isVirtual = reader->HasAttr(Attr::IsVirtualCategory) && reader->GetBool(Attr::IsVirtualCategory);
        cat.isSpecial = reader->HasAttr(Attr::IsSpecialCategory) && reader->GetBool(Attr::IsSpecialCategory);
        if (reader->HasAttr(Attr::CategoryTemplateTable))
        {
            cat.templateTableName = reader->GetString(Attr::CategoryTemplateTable);
        }
        if (reader->HasAttr(Attr::CategoryInstanceTable))
        {
            cat.instanceTableName = reader->GetString(Attr::CategoryInstanceTable);
        }
        this->categoryArray.Append(cat);
        // The position is taken after the Append, hence the minus one: the first category gets 0.
        this->categoryIndex.Add(cat.name, this->categoryArray.Size() - 1);
    }
    reader->Close();
    return true;
}

// Reads each template table whole, without a filter, and keeps it with its category. A category
// that names no template table is passed over and stays without a template dataset.
bool
CategoryManager::LoadTemplates()
{
    Db2::Database* db = Db2::DbServer::Instance()->GetStaticDatabase();
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        Category& cat = this->categoryArray[i];
        if (cat.templateTableName.IsValid())
        {
            if (!db->HasTable(cat.templateTableName))
            {
                return Refuse(MissingTable(db, cat.templateTableName));
            }
            // every template is found by its "Id"
            if (!db->GetTable(cat.templateTableName)->HasColumn(Attr::Id))
            {
                return Refuse(Db2::MissingColumn(db, cat.templateTableName, Attr::Id));
            }
            Ptr<Db2::Dataset> ds = db->GetTable(cat.templateTableName)->CreateDataset();
            ds->AddAllTableColumns();
            if (!ds->PerformQuery(false))
            {
                zString msg;
                msg.Format("The world database '%s' is refused: %s", Core::QuotedText(db->GetFilename().Get()).Get(),
                           ::Platform::OneLine(ds->GetError().Get()).c_str());
                return Refuse(msg);
            }
            // Attached only after the query has succeeded, so a category never holds a template
            // table that was read in part.
            cat.templateDataset = ds;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    A game saved before a category existed lacks its table: its rows start
    empty. A name the file uses for something else (a view) cannot become
    a table.
*/
bool
CategoryManager::PrepareGameDatabase(zString& why, const zString& file) const
{
    // The level table is required and never made here: a database without it is turned down, while
    // missing instance tables are added empty. The reason is written to why only on failure.
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    if (!db->HasTable("_Instance_Levels"))
    {
        why = MissingTable(db, "_Instance_Levels", file);
        return false;
    }
    return this->MakeInstanceTables(why, file);
}

// Makes only the tables that are missing, so it can be called again at each level load and then
// finds nothing to do. A table that exists is left as it is, even if it lacks some of the columns
// below; LoadInstances adds the template entity attributes to such a table.
bool
CategoryManager::MakeInstanceTables(zString& why, const zString& file) const
{
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        const Category& cat = this->categoryArray[i];
        if (cat.instanceTableName.IsValid() && !db->HasTable(cat.instanceTableName))
        {
            Ptr<Db2::Table> made = Db2::DbFactory::Instance()->CreateTable();
            made->SetName(cat.instanceTableName);
            // Rows are keyed by their Guid, and _Level is the column a level load filters by, so
            // every instance table needs these two whatever its category.
            made->AddColumn(Db2::Column(Attr::Guid, Db2::Column::Primary));
            made->AddColumn(Db2::Column(Attr::_Level));
            if (cat.HasTemplateDataset())
            {
                // the columns of an entity made from the category's templates
                for (IndexT e = 0; e < NumTemplateEntityAttrs; e++)
                {
                    made->AddColumn(Db2::Column(TemplateEntityAttr(e)));
                }
                Db2::ValueTable* templ = cat.GetTemplateDataset()->Values();
                for (int c = 0; c < templ->GetNumColumns(); c++)
                {
                    const Attr::AttrId& id = templ->GetColumnId(c);
                    // Template tables have an "Id" too, as LoadTemplates insists on it, and that
                    // column was added just above. The test keeps it and any other shared column
                    // from being added twice.
                    if (!made->HasColumn(id))
                    {
                        made->AddColumn(Db2::Column(id));
                    }
                }
            }
            // AddTable can fail although HasTable found nothing, for instance when a view already
            // has the name. The caller then gets the same message as for a missing table.
            if (!db->AddTable(made.get()))
            {
                why = MissingTable(db, cat.instanceTableName, file);
                return false;
            }
            z_printf("CategoryManager: the world database '%s' has no table '%s'; it starts empty\n",
                     Core::QuotedText((file.IsValid() ? file : db->GetFilename()).Get()).Get(), Core::QuotedText(cat.instanceTableName.Get()).Get());
        }
    }
    return true;
}

/**
    Reads every row of "_Instance_Levels" and of each instance table the
    way a level load reads them, keeping none: a game database that is to
    replace the profile's is refused whole for one value a load would
    refuse.
*/
bool
CategoryManager::CheckInstanceTables(zString& why, const zString& file) const
{
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    Util::Array<zString> tables;
    // The level table belongs to no category, so it is put on the list by hand.
    tables.Append("_Instance_Levels");
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        if (this->categoryArray[i].instanceTableName.IsValid())
        {
            tables.Append(this->categoryArray[i].instanceTableName);
        }
    }
    for (IndexT i = 0; i < tables.Size(); i++)
    {
        // Nothing is created here. A database that lacks an instance table fails the check unless
        // MakeInstanceTables has run on it before.
        if (!db->HasTable(tables[i]))
        {
            why = MissingTable(db, tables[i], file);
            return false;
        }
        Ptr<Db2::Dataset> ds = db->GetTable(tables[i])->CreateDataset();
        ds->AddAllTableColumns();
        // No level filter is set, so the rows of all levels are read. A level load uses
        // LeaveOutRefused and goes on without a bad row; here such a row makes the query fail, and
        // with it the check.
        ds->SetRowMode(Db2::Command::CheckRows);
        if (!ds->PerformQuery(false))
        {
            why.Format("the game database '%s' is refused: %s", Core::QuotedText((file.IsValid() ? file : db->GetFilename()).Get()).Get(),
                       ::Platform::OneLine(ds->GetError().Get()).c_str());
            return false;
        }
    }
    return true;
}

// The name must be known: an unknown one is an assertion, not a result to test for. Ask
// HasCategory first when the name comes from data.
int
CategoryManager::GetCategoryIndex(const zString& name) const
{
    IndexT i = this->categoryIndex.FindIndex(name);
    z_assert_as(InvalidIndex != i, "InvalidIndex != keyValuePairIndex");
    return this->categoryIndex.ValueAtIndex(i);
}

bool
CategoryManager::HasCategory(const zString& name) const
{
    return this->categoryIndex.Contains(name);
}

const CategoryManager::Category&
CategoryManager::GetCategory(const zString& name) const
{
    return this->categoryArray[this->GetCategoryIndex(name)];
}

// HasCategory stands first because GetCategory asserts on an unknown name; this way an unknown
// category simply has no template table.
bool
CategoryManager::HasTemplateTable(const zString& categoryName) const
{
    z_assert(categoryName.IsValid());
    return this->HasCategory(categoryName) && this->GetCategory(categoryName).HasTemplateDataset();
}

Db2::ValueTable*
CategoryManager::GetTemplateTable(const zString& categoryName) const
{
    z_assert(this->HasTemplateTable(categoryName));
    return this->GetCategory(categoryName).GetTemplateDataset()->Values();
}

// Depends on the loaded level as well as on the category: between UnloadInstances and the next
// LoadInstances it is false even for a category that names an instance table.
bool
CategoryManager::HasInstanceTable(const zString& categoryName) const
{
    z_assert(categoryName.IsValid());
    return this->HasCategory(categoryName) && this->GetCategory(categoryName).HasInstanceDataset();
}

// Fetch the table anew after a level change, because LoadInstances gives the category another
// dataset.
Db2::ValueTable*
CategoryManager::GetInstanceTable(const zString& categoryName) const
{
    zString msg("Invalid Category ");
    msg.Append(categoryName);
    z_assert2(this->HasInstanceTable(categoryName), msg.Get());
    return this->GetCategory(categoryName).GetInstanceDataset()->Values();
}

//------------------------------------------------------------------------------
void
CategoryManager::IndexAttr(const Attr::AttrId& id, int catIndex)
{
    // Each category stands at most once in the list of an attribute: adding 2, 5 and 2 again
    // leaves {2, 5}. A repeated entry would make FindInstances return the same rows twice.
    IndexT i = this->attrIndex.FindIndex(id);
    if (InvalidIndex == i)
    {
        Util::Array<int> cats;
        cats.Append(catIndex);
        this->attrIndex.Add(id, cats);
    }
    else if (InvalidIndex == this->attrIndex.ValueAtIndex(i).FindIndex(catIndex))
    {
        this->attrIndex.ValueAtIndex(i).Append(catIndex);
    }
}

// The category must have its instance dataset. Repeated calls do no harm, as IndexAttr skips what
// is already listed.
void
CategoryManager::IndexInstanceTableColumns(int catIndex)
{
    Db2::Table* table = this->categoryArray[catIndex].GetInstanceDataset()->GetTable();
    for (int c = 0; c < table->GetNumColumns(); c++)
    {
        this->IndexAttr(table->GetColumn(c).GetAttrId(), catIndex);
    }
}

// Opens a bracket that EndAddCategoryAttrs must close; AddCategoryAttr works only inside it and on
// this one category. Brackets cannot be nested, since there is a single currentCategory.
void
CategoryManager::BeginAddCategoryAttrs(const zString& categoryName)
{
    z_assert(!this->inBeginAddCategoryAttrs);
    z_assert(categoryName.IsValid());
    z_assert(this->HasCategory(categoryName));
    this->inBeginAddCategoryAttrs = true;
    this->currentCategory = this->GetCategoryIndex(categoryName);
    const Category& cat = this->categoryArray[this->currentCategory];
    if (cat.HasInstanceDataset())
    {
        cat.GetInstanceDataset()->Values()->BeginAddColumns();
    }
}

// An attribute has to be known in three places: the value table in memory, the database table
// behind it, and attrIndex. The two tables are tested separately because either may have the
// column already.
void
CategoryManager::AddCategoryAttr(const Attr::AttrId& id)
{
    z_assert(this->inBeginAddCategoryAttrs);
    const Category& cat = this->categoryArray[this->currentCategory];
    if (cat.HasInstanceDataset())
    {
        Db2::ValueTable* values = cat.GetInstanceDataset()->Values();
        if (!values->HasColumn(id))
        {
            values->AddColumn(id);
        }
        Db2::Table* table = cat.GetInstanceDataset()->GetTable();
        if (!table->HasColumn(id))
        {
            // The stored table need not have this column yet, which is why AppendFromDatabase asks
            // IsCommitted before it queries by an attribute.
            table->AddColumn(Db2::Column(id, Db2::Column::Default));
        }
    }
    this->IndexAttr(id, this->currentCategory);
}

// Closes the value table's own column bracket before currentCategory is reset, because the
// category is still needed to find that table.
void
CategoryManager::EndAddCategoryAttrs()
{
    z_assert(this->inBeginAddCategoryAttrs);
    const Category& cat = this->categoryArray[this->currentCategory];
    if (cat.HasInstanceDataset())
    {
        cat.GetInstanceDataset()->Values()->EndAddColumns();
    }
    this->inBeginAddCategoryAttrs = false;
    this->currentCategory = -1;
}

//------------------------------------------------------------------------------
void
CategoryManager::LoadInstances(const zString& levelName)
{
    // The index describes the columns of the level's instance tables, so it is built anew for each
    // load.
    this->attrIndex.Clear();
    Util::Array<Ptr<Db2::Dataset>> datasets = this->GetLevelInstanceDatasets(levelName);
    // The datasets cover only the categories with an instance table, so d moves on separately from
    // i. With tables for categories 0 and 2 but not 1, datasets[0] goes to category 0 and
    // datasets[1] to category 2. The test must stay the same as in GetLevelInstanceDatasets.
    for (IndexT i = 0, d = 0; i < this->categoryArray.Size(); i++)
    {
        if (this->categoryArray[i].instanceTableName.IsValid())
        {
            this->categoryArray[i].instanceDataset = datasets[d++];
        }
    }
    // The datasets must be in place by now, since AddCategoryAttr extends a category's tables only
    // while it has an instance dataset.
    if (FactoryManager::HasInstance())
    {
        FactoryManager::Instance()->SetupCategories();
    }
    // a saved table without them still gets the rows of entities made from templates whole
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        const Category& cat = this->categoryArray[i];
        if (cat.HasInstanceDataset() && cat.HasTemplateDataset())
        {
            // CreateInstanceFromTemplate copies a row without adding missing columns, so a column
            // absent here would be dropped from each new instance.
            this->BeginAddCategoryAttrs(cat.name);
            for (IndexT e = 0; e < NumTemplateEntityAttrs; e++)
            {
                this->AddCategoryAttr(TemplateEntityAttr(e));
            }
            this->EndAddCategoryAttrs();
        }
    }
    // Comes last so that the columns added in the steps above are indexed together with the stored
    // ones.
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        if (this->categoryArray[i].instanceTableName.IsValid())
        {
            this->IndexInstanceTableColumns(i);
        }
    }
}

// Has to run before UnloadInstances or another LoadInstances if changes are to be kept, because
// both let go of the datasets without writing them. Each category is committed on its own, in
// category order.
void
CategoryManager::CommitInstances()
{
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        const Category& cat = this->categoryArray[i];
        if (cat.HasInstanceDataset() && !cat.GetInstanceDataset()->CommitChanges(false))
        {
            z_error("CategoryManager::CommitInstances(): %s", cat.GetInstanceDataset()->GetError().Get());
        }
    }
}

// Categories and templates stay; only the level's rows go. With attrIndex empty, a search by
// attribute returns no entries instead of reaching for a dataset that is gone.
void
CategoryManager::UnloadInstances()
{
    this->attrIndex.Clear();
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        this->categoryArray[i].instanceDataset = 0;
    }
    // the dummy rows of the level's entities go with the last of them
    if (this->dummyTable.isvalid())
    {
        // Replaced by a new table rather than emptied, and only if there is one, so that a manager
        // that is not active does not get one here.
        this->dummyTable = Db2::DbFactory::Instance()->CreateValueTable();
    }
}

// Counts the rows in memory only. Matching rows that AppendFromDatabase has fetched are included,
// rows of the dummy table are not.
int
CategoryManager::GetNumInstances() const
{
    int num = 0;
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        if (this->categoryArray[i].HasInstanceDataset())
        {
            num += this->categoryArray[i].GetInstanceDataset()->Values()->GetNumRows();
        }
    }
    return num;
}

//------------------------------------------------------------------------------
CategoryManager::Entry
CategoryManager::CreateInstanceFromTemplate(const zString& categoryName, const zString& id)
{
    // This form puts the new instance into the same category the template comes from, so that
    // category needs both a template and an instance dataset.
    z_assert(categoryName.IsValid());
    z_assert(id.IsValid());
    if (!this->HasCategory(categoryName))
    {
        z_error("CategoryManager::CreateInstanceFromTemplate: invalid cateory '%s'!", Core::QuotedText(categoryName.Get()).Get());
    }
    return this->CreateInstanceFromTemplate(categoryName, id, categoryName);
}

// Copies the template row into the instance table of another category. The source needs a template
// dataset and the target an instance dataset, which it has only while a level is loaded.
CategoryManager::Entry
CategoryManager::CreateInstanceFromTemplate(const zString& categoryName, const zString& id, const zString& targetCategory)
{
    z_assert(categoryName.IsValid());
    z_assert(id.IsValid());
    z_assert(targetCategory.IsValid());
    if (!this->HasCategory(categoryName))
    {
        z_error("CategoryManager::CreateInstanceFromTemplate: invalid cateory '%s'!", Core::QuotedText(categoryName.Get()).Get());
    }
    const Category& srcCat = this->GetCategory(categoryName);
    const Category& dstCat = this->GetCategory(targetCategory);
    z_assert(srcCat.HasTemplateDataset());
    z_assert(dstCat.HasInstanceDataset());
    Db2::ValueTable* templValues = srcCat.GetTemplateDataset()->Values();
    z_assert(templValues->HasColumn(Attr::Id));
    int templRow = templValues->FindRowIndexByAttr(Attr::Attribute(Attr::Id, id));
    if (InvalidIndex == templRow)
    {
        z_error("CategoryManager::CreateInstance(): template id '%s' not found in category '%s'!\n", Core::QuotedText(id.Get()).Get(), Core::QuotedText(categoryName.Get()).Get());
    }
    Db2::ValueTable* instValues = dstCat.GetInstanceDataset()->Values();
    // With false, columns the target table lacks are not added: a template with Id and two columns
    // unknown to the target gives a row with the Id but without those two.
    int row = instValues->CopyExtRow(templValues, templRow, false);
    return Entry(targetCategory, instValues, row);
}

// The values are set in list order, so an attribute that occurs twice keeps the later value. An
// empty list still makes a row.
CategoryManager::Entry
CategoryManager::CreateInstanceFromAttrs(const zString& categoryName, const Util::Array<Attr::Attribute>& attrs)
{
    z_assert(categoryName.IsValid());
    const Category& cat = this->GetCategory(categoryName);
    z_assert(cat.HasInstanceDataset());
    Db2::ValueTable* values = cat.GetInstanceDataset()->Values();
    int row = values->AddRow();
    for (IndexT i = 0; i < attrs.Size(); i++)
    {
        if (!values->HasColumn(attrs[i].GetAttrId()))
        {
            values->AddColumn(attrs[i].GetAttrId());
        }
        values->SetAttr(attrs[i], row);
    }
    return Entry(categoryName, values, row);
}

// Stays in the source's own value table and looks up no category, so it works for an entry of the
// dummy table too.
CategoryManager::Entry
CategoryManager::CreateInstanceFromInstance(const Entry& source)
{
    z_assert(source.IsValid());
    int row = source.Values()->CopyRow(source.GetRowIndex());
    return Entry(source.GetCategory(), source.Values(), row);
}

// Unlike the form above, this one can cross categories, and addMissingColumns decides whether the
// target table may grow to take the source's columns.
CategoryManager::Entry
CategoryManager::CreateInstanceFromInstance(const Entry& source, const zString& targetCategory, bool addMissingColumns)
{
    z_assert(source.IsValid());
    z_assert(targetCategory.IsValid());
    const Category& dstCat = this->GetCategory(targetCategory);
    z_assert(dstCat.HasInstanceDataset());
    Db2::ValueTable* values = dstCat.GetInstanceDataset()->Values();
    int row = values->CopyExtRow(source.Values(), source.GetRowIndex(), addMissingColumns);
    // FindInstances goes by attrIndex, so the target is indexed again whenever the copy was
    // allowed to add columns.
    if (addMissingColumns)
    {
        this->IndexInstanceTableColumns(this->GetCategoryIndex(targetCategory));
    }
    return Entry(targetCategory, values, row);
}

// Needs an active manager, as OnActivate makes the table. "_Dummy" is a label for the Entry and is
// not looked up as a category here.
CategoryManager::Entry
CategoryManager::CreateDummyInstance()
{
    int row = this->dummyTable->AddRow();
    return Entry("_Dummy", this->dummyTable, row);
}

// Takes the row out of the database at once instead of waiting for CommitInstances. Only deletions
// are committed, so other pending changes of the category stay pending.
void
CategoryManager::DeleteInstance(const Entry& entry)
{
    z_assert(entry.IsValid());
    // The row may have been marked as deleted before; the commit below still runs, so the deletion
    // reaches the database either way.
    if (!entry.Values()->IsRowDeleted(entry.GetRowIndex()))
    {
        entry.Values()->DeleteRow(entry.GetRowIndex());
    }
    // A dummy entry normally ends here, because its label names no category with an instance
    // table.
    if (this->HasInstanceTable(entry.GetCategory()))
    {
        Db2::Dataset* ds = this->GetCategory(entry.GetCategory()).GetInstanceDataset();
        if (!ds->CommitDeletedRows())
        {
            z_error("CategoryManager::DeleteInstance(): %s", ds->GetError().Get());
        }
    }
}

void
CategoryManager::SetInstanceUserData(const Entry& entry, void* data)
{
    // The pointer hangs on the row and not on the Entry, so every Entry for the same table and row
    // reads the same one.
    entry.Values()->SetRowUserData(entry.GetRowIndex(), data);
}

void*
CategoryManager::GetInstanceUserData(const Entry& entry) const
{
    return entry.Values()->GetRowUserData(entry.GetRowIndex());
}

//------------------------------------------------------------------------------
Util::Array<CategoryManager::Entry>
CategoryManager::GetInstancesByAttr(const Attr::Attribute& attr, bool loadedOnly, bool firstOnly)
{
    Util::Array<Attr::Attribute> attrs;
    attrs.Append(attr);
    return this->FindInstances(attrs, loadedOnly, firstOnly);
}

Util::Array<CategoryManager::Entry>
CategoryManager::GetInstancesByAttrs(const Util::Array<Attr::Attribute>& attrs, bool loadedOnly, bool firstOnly)
{
    return this->FindInstances(attrs, loadedOnly, firstOnly);
}

// Joins the checks with And: three attributes give a And b And c, and an empty list adds nothing.
// The filter is not cleared here; that is left to the caller.
void
CategoryManager::AddChecks(Db2::FilterSet* filter, const Util::Array<Attr::Attribute>& attrs)
{
    for (IndexT i = 0; i < attrs.Size(); i++)
    {
        if (i > 0)
        {
            filter->AddAnd();
        }
        filter->AddEqualCheck(attrs[i]);
    }
}

// Searches in two passes: the loaded rows of all fitting categories first, then, unless loadedOnly
// is set, the database for matches not yet in memory. With firstOnly a hit in memory therefore
// saves the database query altogether. An empty attribute list is not allowed.
Util::Array<CategoryManager::Entry>
CategoryManager::FindInstances(const Util::Array<Attr::Attribute>& attrs, bool loadedOnly, bool firstOnly)
{
    Util::Array<Entry> result;
    z_assert(attrs.Size() > 0);
    // the categories listed for every attribute, in category order
    Util::Array<int> cats;
    // An attribute that no category lists cannot match any row, so the search ends with an empty
    // result.
    for (IndexT a = 0; a < attrs.Size(); a++)
    {
        IndexT ai = this->attrIndex.FindIndex(attrs[a].GetAttrId());
        if (InvalidIndex == ai)
        {
            return result;
        }
    }
    // Starting from the list of the first attribute is enough, since a category must have all of
    // them. If the first is listed for {0, 2, 3} and the second column exists only in 2, 3 and 5,
    // the categories left are {2, 3}.
    const Util::Array<int>& listed = this->attrIndex[attrs[0].GetAttrId()];
    for (IndexT i = 0; i < listed.Size(); i++)
    {
        const Category& cat = this->categoryArray[listed[i]];
        bool all = cat.HasInstanceDataset();
        for (IndexT a = 0; all && a < attrs.Size(); a++)
        {
            all = cat.GetInstanceDataset()->Values()->HasColumn(attrs[a].GetAttrId());
        }
        // For a single attribute the index and the value table have to agree, so a mismatch is an
        // assertion. With several, a category that lacks one of them is merely passed over.
        if (1 == attrs.Size())
        {
            z_assert(cat.HasInstanceDataset());
            z_assert(cat.GetInstanceDataset()->Values()->HasColumn(attrs[0].GetAttrId()));
        }
        if (all)
        {
            cats.Append(listed[i]);
        }
    }
    // The index lists categories in the order they were added, which can be {5, 2}; sorting makes
    // that {2, 5}. A search by one attribute keeps the order of the index.
    if (attrs.Size() > 1)
    {
        cats.Sort();
    }

    // found[i] holds the loaded matches of cats[i]. The second pass needs them to keep the
    // database from delivering the same rows again.
    Util::Array<Util::Array<int>> found(cats.Size(), 0, Util::Array<int>());
    for (IndexT i = 0; i < cats.Size(); i++)
    {
        const Category& cat = this->categoryArray[cats[i]];
        Db2::ValueTable* values = cat.GetInstanceDataset()->Values();
        found[i] = values->FindRowIndicesByAttrs(attrs, firstOnly);
        for (IndexT r = 0; r < found[i].Size(); r++)
        {
            result.Append(Entry(cat.GetName(), values, found[i][r]));
            if (firstOnly)
            {
                return result;
            }
        }
    }
    // With firstOnly set, reaching this point means that nothing in memory matched, so every list
    // in found is empty.
    if (!loadedOnly)
    {
        for (IndexT i = 0; i < cats.Size(); i++)
        {
            this->AppendFromDatabase(cats[i], attrs, found[i], firstOnly, result);
            if (firstOnly && result.Size() > 0)
            {
                return result;
            }
        }
    }
    return result;
}

/// Loads the rows of one category that match every attribute and are not
/// yet in memory. The rows in memory are excluded by their GUIDs in the
/// query itself while they fit a statement's parameters; beyond that the
/// query takes every match and the loaded ones are skipped here.
void
CategoryManager::AppendFromDatabase(int catIndex, const Util::Array<Attr::Attribute>& attrs, const Util::Array<int>& loadedRows,
                                    bool firstOnly, Util::Array<Entry>& result)
{
    const Category& cat = this->categoryArray[catIndex];
    Db2::Dataset* ds = cat.GetInstanceDataset();
    Db2::Table* table = ds->GetTable();
    // The query can only name columns the stored table really has. Where one is missing or not yet
    // committed, no stored row can match by it, and the category adds nothing.
    for (IndexT a = 0; a < attrs.Size(); a++)
    {
        if (!table->HasColumn(attrs[a].GetAttrId()) || !table->GetColumn(attrs[a].GetAttrId()).IsCommitted())
        {
            return;
        }
    }
    Db2::ValueTable* values = ds->Values();
    bool excludeByGuid = (loadedRows.Size() > 0) && values->HasColumn(Attr::Guid);
    // New rows are put behind the existing ones, so everything from this row number on is what
    // this call has loaded.
    int firstNew = values->GetNumRows();
    if (!excludeByGuid || loadedRows.Size() <= MaxGuidsPerQuery)
    {
        Db2::FilterSet* filter = ds->Filter();
        // The dataset still carries its last filter, which after a level load is the check for
        // _Level. Without Clear the search would stay tied to that level; with it, rows of all
        // levels can match.
        filter->Clear();
        AddChecks(filter, attrs);
        if (excludeByGuid)
        {
            // For one attribute and two loaded rows the filter reads: a And Not (Guid = g1 Or Guid
            // = g2). The block makes Not cover the whole chain and not just its first check.
            filter->AddAnd();
            filter->AddNot();
            filter->BeginBlock();
            for (IndexT r = 0; r < loadedRows.Size(); r++)
            {
                if (r > 0)
                {
                    filter->AddOr();
                }
                filter->AddEqualCheck(Attr::Attribute(Attr::Guid, values->GetGuid(Attr::Guid, loadedRows[r])));
            }
            filter->EndBlock();
        }
        // The true keeps the rows already in the value table and adds the matches to them;
        // entities hold on to those rows by number.
        if (!ds->PerformQuery(true))
        {
            z_warning("CategoryManager: lookup in '%s' failed: %s", Core::QuotedText(cat.GetName().Get()).Get(), ds->GetError().Get());
            return;
        }
    }
    else
    {
        std::set<zGuid> loaded;
        for (IndexT r = 0; r < loadedRows.Size(); r++)
        {
            loaded.insert(values->GetGuid(Attr::Guid, loadedRows[r]));
        }
        // A dataset of its own takes all matches, loaded ones included, so the category's value
        // table receives only the rows picked below.
        Ptr<Db2::Dataset> all = table->CreateDataset();
        all->AddAllTableColumns();
        AddChecks(all->Filter(), attrs);
        if (!all->PerformQuery(false))
        {
            z_warning("CategoryManager: lookup in '%s' failed: %s", Core::QuotedText(cat.GetName().Get()).Get(), all->GetError().Get());
            return;
        }
        Db2::ValueTable* rows = all->Values();
        for (int r = 0; r < rows->GetNumRows(); r++)
        {
            if (0 == loaded.count(rows->GetGuid(Attr::Guid, r)))
            {
                // the row is stored already: it must not count as new
                int row = values->CopyExtRow(rows, r, false);
                values->UnmarkNewRow(row);
            }
        }
    }
    // With firstOnly one entry is returned, but the other rows fetched stay in the value table and
    // count as loaded in later searches.
    for (int r = firstNew; r < values->GetNumRows(); r++)
    {
        result.Append(Entry(cat.GetName(), values, r));
        if (firstOnly)
        {
            return;
        }
    }
}

//------------------------------------------------------------------------------
CategoryManager::Entry
CategoryManager::GetTemplate(const zString& categoryName, const zString& id) const
{
    // An unknown id gives an empty Entry, which the caller can test. An unknown category, or one
    // without templates, is an assertion in GetTemplateTable.
    Db2::ValueTable* values = this->GetTemplateTable(categoryName);
    int row = values->FindRowIndexByAttr(Attr::Attribute(Attr::Id, id));
    if (InvalidIndex == row)
    {
        return Entry();
    }
    return Entry(categoryName, values, row);
}

CategoryManager::Entry
CategoryManager::FindTemplateByAttr(const Attr::Attribute& attr, const zString& categoryName) const
{
    // With a category name only that category is searched, and it must exist. Without one the
    // candidates come from attrIndex, which LoadInstances fills from the instance tables, so such
    // a search needs a loaded level. The first match in list order wins.
    Util::Array<int> cats;
    if (categoryName.IsValid())
    {
        cats.Append(this->GetCategoryIndex(categoryName));
    }
    else if (this->attrIndex.Contains(attr.GetAttrId()))
    {
        cats = this->attrIndex[attr.GetAttrId()];
    }
    for (IndexT i = 0; i < cats.Size(); i++)
    {
        const Category& cat = this->categoryArray[cats[i]];
        if (cat.HasTemplateDataset() && cat.GetTemplateDataset()->Values()->HasColumn(attr.GetAttrId()))
        {
            Db2::ValueTable* values = cat.GetTemplateDataset()->Values();
            int row = values->FindRowIndexByAttr(attr);
            if (InvalidIndex != row)
            {
                return Entry(cat.GetName(), values, row);
            }
        }
    }
    return Entry();
}
//------------------------------------------------------------------------------
void
CategoryManager::Commit(Db2::Dataset* ds, bool deletedOnly)
{
    // DeleteLevel asks for deletedOnly because its level dataset holds just the Id column; the
    // other callers have new or changed rows to write.
    bool ok = deletedOnly ? ds->CommitDeletedRows() : ds->CommitChanges(false);
    if (!ok)
    {
        z_error("CategoryManager: commit failed: %s", ds->GetError().Get());
    }
}

// Returns one dataset for each category with an instance table, in category order. A failed query
// still contributes its emptied dataset, because LoadInstances matches datasets to categories by
// position.
Util::Array<Ptr<Db2::Dataset>>
CategoryManager::GetLevelInstanceDatasets(const zString& levelName) const
{
    Util::Array<Ptr<Db2::Dataset>> result;
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    // made when the database opened on the program's roads
    zString why;
    if (!this->MakeInstanceTables(why))
    {
        z_printf("CategoryManager: %s\n", why.Get());
    }
    // The limit holds for all categories together, while the counting goes on past it: with 53
    // rows left out, 50 get a line each and the closing line reports 3 more.
    const int MaxLeftOutLines = 50;
    int leftOut = 0;
    for (IndexT i = 0; i < this->categoryArray.Size(); i++)
    {
        const Category& cat = this->categoryArray[i];
        if (cat.instanceTableName.IsValid())
        {
            Db2::Table* table = RequireTable(db, cat.instanceTableName);
            Ptr<Db2::Dataset> ds = table->CreateDataset();
            ds->AddAllTableColumns();
            // The level name is the only condition, and a row with a value that cannot be taken is
            // left out while the rest of the level loads.
            ds->Filter()->AddEqualCheck(Attr::Attribute(Attr::_Level, levelName));
            ds->SetRowMode(Db2::Command::LeaveOutRefused);
            if (!ds->PerformQuery(false))
            {
                // what was read of it is forgotten, so that nothing of it is written back
                z_printf("CategoryManager: loading level '%s' of '%s': %s\n", Core::QuotedText(levelName.Get()).Get(),
                         Core::QuotedText(db->GetFilename().Get()).Get(), ::Platform::OneLine(ds->GetError().Get()).c_str());
                ds->Values()->Clear();
            }
            for (IndexT r = 0; r < ds->GetLeftOutRows().Size(); r++, leftOut++)
            {
                if (leftOut < MaxLeftOutLines)
                {
                    z_printf("CategoryManager: loading level '%s' of '%s': %s; the row is left out\n", Core::QuotedText(levelName.Get()).Get(),
                             Core::QuotedText(db->GetFilename().Get()).Get(), ::Platform::OneLine(ds->GetLeftOutRows()[r].Get()).c_str());
                }
            }
            result.Append(ds);
        }
    }
    if (leftOut > MaxLeftOutLines)
    {
        z_printf("CategoryManager: loading level '%s' of '%s': %d more rows are left out\n", Core::QuotedText(levelName.Get()).Get(),
                 Core::QuotedText(db->GetFilename().Get()).Get(), leftOut - MaxLeftOutLines);
    }
    return result;
}

// A failed query is printed and gives an empty dataset, so to the caller it looks the same as a
// level that does not exist. All columns are needed when the row is to be copied; the Id alone is
// enough to test for it or delete it.
Ptr<Db2::Dataset>
CategoryManager::QueryLevelRows(const zString& levelName, bool allColumns)
{
    Db2::Database* db = Db2::DbServer::Instance()->GetGameDatabase();
    Db2::Table* table = RequireTable(db, "_Instance_Levels");
    Ptr<Db2::Dataset> ds = table->CreateDataset();
    if (allColumns)
    {
        ds->AddAllTableColumns();
    }
    else
    {
        ds->AddColumn(Attr::Id);
    }
    ds->Filter()->AddEqualCheck(Attr::Attribute(Attr::Id, levelName));
    if (!ds->PerformQuery(false))
    {
        z_printf("CategoryManager: _Instance_Levels of '%s': %s\n", Core::QuotedText(db->GetFilename().Get()).Get(),
                 ::Platform::OneLine(ds->GetError().Get()).c_str());
        ds->Values()->Clear();
    }
    return ds;
}

void
CategoryManager::DuplicateLevel(const zString& levelName, const zString& duplicateName)
{
    z_assert(levelName.IsValid());
    z_assert(duplicateName.IsValid());
    // The rows are read from the database again, so changes to a loaded level are in the copy only
    // if CommitInstances has written them before.
    Util::Array<Ptr<Db2::Dataset>> datasets = this->GetLevelInstanceDatasets(levelName);
    for (IndexT i = 0; i < datasets.Size(); i++)
    {
        Db2::ValueTable* values = datasets[i]->Values();
        // The count is taken once because CopyRow makes the table grow: three rows are copied to
        // 3, 4 and 5, and a loop that asked for the current number would never end.
        int numRows = values->GetNumRows();
        for (int r = 0; r < numRows; r++)
        {
            int copy = values->CopyRow(r);
            values->SetString(Attr::_Level, copy, duplicateName);
            if (values->HasColumn(Attr::Guid))
            {
                // Guid is the primary key in the tables MakeInstanceTables creates, so a copy that
                // kept its source's value would clash with it.
                zGuid guid;
                guid.Generate();
                values->SetGuid(Attr::Guid, copy, guid);
            }
        }
        Commit(datasets[i]);
    }
    Ptr<Db2::Dataset> levels = QueryLevelRows(levelName, true);
    Db2::ValueTable* valueTable = levels->Values();
    // The level must exist. Its row is copied and only the copy gets the new name, so the original
    // level stays.
    z_assert(valueTable->GetNumRows());
    int copy = valueTable->CopyRow(0);
    valueTable->SetString(Attr::Id, copy, duplicateName);
    Commit(levels);
}

void
CategoryManager::RenameLevel(const zString& levelName, const zString& newLevelName)
{
    z_assert(levelName.IsValid());
    z_assert(newLevelName.IsValid());
    Util::Array<Ptr<Db2::Dataset>> datasets = this->GetLevelInstanceDatasets(levelName);
    for (IndexT i = 0; i < datasets.Size(); i++)
    {
        Db2::ValueTable* values = datasets[i]->Values();
        // The rows can be changed in place, as _Level is not the column they are keyed by.
        for (int r = 0; r < values->GetNumRows(); r++)
        {
            values->SetString(Attr::_Level, r, newLevelName);
        }
        Commit(datasets[i]);
    }
    Ptr<Db2::Dataset> levels = QueryLevelRows(levelName, true);
    Db2::ValueTable* valueTable = levels->Values();
    z_assert(valueTable->GetNumRows());
    Db2::Table* table = levels->GetTable();
    // Where Id is the key, the renamed copy is inserted and the old row deleted in one commit;
    // otherwise row 0 is simply changed.
    if (table->HasPrimaryColumn() && table->GetPrimaryColumn().GetAttrId() == Attr::Id)
    {
        // rows are updated by their key: a new key is a new row
        int renamed = valueTable->CopyRow(0);
        valueTable->SetString(Attr::Id, renamed, newLevelName);
        valueTable->DeleteRow(0);
    }
    else
    {
        valueTable->SetString(Attr::Id, 0, newLevelName);
    }
    Commit(levels);
}

void
CategoryManager::DeleteLevel(const zString& levelName)
{
    z_assert(levelName.IsValid());
    Util::Array<Ptr<Db2::Dataset>> datasets = this->GetLevelInstanceDatasets(levelName);
    // The instance rows go before the level row, category by category, each with its own commit.
    for (IndexT i = 0; i < datasets.Size(); i++)
    {
        datasets[i]->Values()->DeleteAllRows();
        Commit(datasets[i]);
    }
    Ptr<Db2::Dataset> levels = QueryLevelRows(levelName, false);
    // A level without a row is no error here, unlike in DuplicateLevel and RenameLevel; there is
    // just nothing left to delete.
    if (levels->Values()->GetNumRows() > 0)
    {
        levels->Values()->DeleteAllRows();
        Commit(levels, true);
    }
}

bool
CategoryManager::HasLevel(const zString& levelName) const
{
    // Asks the database on each call, so it also sees levels that were added, renamed or deleted
    // since the last one.
    return QueryLevelRows(levelName, false)->Values()->GetNumRows() > 0;
}
} // namespace Managers
