#pragma once
//------------------------------------------------------------------------------
/**
    @class Managers::CategoryManager
    Turns database tables into the rows entities live on. The static
    database lists the categories in "_Categories"; a category may have a
    template table there (prototype rows keyed by "Id") and an instance
    table in the game database (placed entities, tagged with "_Level").
    Templates are loaded on activation, instances per level. Lookups by
    attribute search memory first and, when asked, load matching rows that
    are still only in the database.
*/
#include "framework/attr/attribute.h"
#include "framework/db2/dataset.h"
#include "framework/db2/valuetable.h"
#include "framework/game/manager.h"

namespace Attr
{
extern const AttributeDefinition CategoryName;
extern const AttributeDefinition IsVirtualCategory;
extern const AttributeDefinition IsSpecialCategory;
extern const AttributeDefinition CategoryTemplateTable;
extern const AttributeDefinition CategoryInstanceTable;
} // namespace Attr

namespace Managers
{
class CategoryManager : public Game::Manager
{
    FoundationDeclareClass(CategoryManager);
public:
    class Category
    {
    public:
        Category() : isVirtual(false), isSpecial(false) {}
        const zString& GetName() const { return this->name; }
        bool IsVirtual() const { return this->isVirtual; }
        bool IsSpecial() const { return this->isSpecial; }
        const zString& GetTemplateTableName() const { return this->templateTableName; }
        const zString& GetInstanceTableName() const { return this->instanceTableName; }
        bool HasTemplateDataset() const { return this->templateDataset.isvalid(); }
        bool HasInstanceDataset() const { return this->instanceDataset.isvalid(); }
        Db2::Dataset* GetTemplateDataset() const { return this->templateDataset.get(); }
        Db2::Dataset* GetInstanceDataset() const { return this->instanceDataset.get(); }

    private:
        friend class CategoryManager;
        zString name;
        bool isVirtual;
        bool isSpecial;
        zString templateTableName;
        zString instanceTableName;
        Ptr<Db2::Dataset> templateDataset;
        Ptr<Db2::Dataset> instanceDataset;
    };

    /// the handle of one template or instance row
    class Entry
    {
    public:
        Entry() : rowIndex(-1) {}
        Entry(const zString& cat, Db2::ValueTable* t, int row) : category(cat), values(t), rowIndex(row) {}
        bool IsValid() const { return this->values.isvalid(); }
        const zString& GetCategory() const { return this->category; }
        Db2::ValueTable* Values() const { return this->values.get_unsafe(); }
        int GetRowIndex() const { return this->rowIndex; }

    private:
        zString category;
        Ptr<Db2::ValueTable> values;
        int rowIndex;
    };

    /// the most GUIDs a lookup excludes with one query's parameters; above
    /// it the lookup filters the database rows in memory instead
    static constexpr int MaxGuidsPerQuery = 500;

    CategoryManager();
    static CategoryManager* Instance();
    static bool HasInstance() { return 0 != Singleton; }

    /// loads the categories and templates; a static database without a
    /// table they need, or whose query is refused, is refused through the
    /// application (one line naming the file) and loads no further
    void OnActivate() override;
    /// releases every category and dataset
    void OnDeactivate() override;

    /// false once refused
    bool LoadCategories();
    bool LoadTemplates();
    /// makes the instance tables the open game database lacks; false with
    /// the reason (one line naming the file and the table) when one cannot
    /// be made or "_Instance_Levels" is not a table of it; file, when
    /// given, is the one the reason names (the one the open database was
    /// copied from)
    bool PrepareGameDatabase(zString& why, const zString& file = zString()) const;
    /// the instance tables part of PrepareGameDatabase
    bool MakeInstanceTables(zString& why, const zString& file = zString()) const;
    /// false with the reason (one line naming the file, the table and the
    /// column) when a value of "_Instance_Levels" or of an instance table
    /// of the open game database does not fit its column or its bound
    bool CheckInstanceTables(zString& why, const zString& file = zString()) const;
    bool HasCategory(const zString& name) const;
    const Category& GetCategory(const zString& name) const;
    int GetNumCategories() const { return this->categoryArray.Size(); }
    const Category& GetCategoryByIndex(int i) const { return this->categoryArray[i]; }
    bool HasTemplateTable(const zString& categoryName) const;
    Db2::ValueTable* GetTemplateTable(const zString& categoryName) const;
    bool HasInstanceTable(const zString& categoryName) const;
    Db2::ValueTable* GetInstanceTable(const zString& categoryName) const;

    /// the bracket in which a category's properties add their attributes
    void BeginAddCategoryAttrs(const zString& categoryName);
    void AddCategoryAttr(const Attr::AttrId& id);
    void EndAddCategoryAttrs();

    /// loads the instance rows of a level from every instance table; a
    /// refused query is said in one line and leaves its category empty, a
    /// refused row is left out with its line (50 lines a load, then one
    /// that counts the rest)
    void LoadInstances(const zString& levelName);
    /// writes every instance table's changes
    void CommitInstances();
    /// forgets the loaded instance rows and the dummy rows (the world was
    /// torn down); an entity still holding a row keeps its table alive
    void UnloadInstances();
    int GetNumInstances() const;

    Entry CreateInstanceFromTemplate(const zString& categoryName, const zString& id);
    Entry CreateInstanceFromTemplate(const zString& categoryName, const zString& id, const zString& targetCategory);
    Entry CreateInstanceFromAttrs(const zString& categoryName, const Util::Array<Attr::Attribute>& attrs);
    Entry CreateInstanceFromInstance(const Entry& source);
    Entry CreateInstanceFromInstance(const Entry& source, const zString& targetCategory, bool addMissingColumns);
    Entry CreateDummyInstance();
    /// marks the row deleted and removes it from the database at once
    void DeleteInstance(const Entry& entry);

    /// instance rows whose column holds the value; unless loadedOnly, also
    /// rows still in the database, which are then loaded
    Util::Array<Entry> GetInstancesByAttr(const Attr::Attribute& attr, bool loadedOnly, bool firstOnly);
    /// the same for rows that match every attribute
    Util::Array<Entry> GetInstancesByAttrs(const Util::Array<Attr::Attribute>& attrs, bool loadedOnly, bool firstOnly);
    void SetInstanceUserData(const Entry& entry, void* data);
    void* GetInstanceUserData(const Entry& entry) const;

    /// the template row with that "Id", or the invalid entry
    Entry GetTemplate(const zString& categoryName, const zString& id) const;
    /// the first template row holding the value, in the named category or
    /// in every category listed for the attribute
    Entry FindTemplateByAttr(const Attr::Attribute& attr, const zString& categoryName) const;

    /// copies the level's instance rows (fresh GUIDs) and its "_Instance_Levels" row
    void DuplicateLevel(const zString& levelName, const zString& duplicateName);
    void RenameLevel(const zString& levelName, const zString& newLevelName);
    /// deletes the level's instance rows and its "_Instance_Levels" row
    void DeleteLevel(const zString& levelName);
    /// "_Instance_Levels" has a row for the level
    bool HasLevel(const zString& levelName) const;
    /// one queried dataset per instance table over the level's rows, in category order
    Util::Array<Ptr<Db2::Dataset>> GetLevelInstanceDatasets(const zString& levelName) const;

protected:
    ~CategoryManager() override;

private:
    int GetCategoryIndex(const zString& name) const;
    void IndexAttr(const Attr::AttrId& id, int categoryIndex);
    void IndexInstanceTableColumns(int categoryIndex);
    Util::Array<Entry> FindInstances(const Util::Array<Attr::Attribute>& attrs, bool loadedOnly, bool firstOnly);
    static void AddChecks(Db2::FilterSet* filter, const Util::Array<Attr::Attribute>& attrs);
    void AppendFromDatabase(int categoryIndex, const Util::Array<Attr::Attribute>& attrs, const Util::Array<int>& loadedRows,
                            bool firstOnly, Util::Array<Entry>& result);

    /// a queried dataset over "_Instance_Levels" rows with that "Id"; all columns or "Id" only
    static Ptr<Db2::Dataset> QueryLevelRows(const zString& levelName, bool allColumns);
    static void Commit(Db2::Dataset* ds, bool deletedOnly = false);

    static CategoryManager* Singleton;
    Util::Array<Category> categoryArray;
    Util::Dictionary<zString, int> categoryIndex;
    Util::Dictionary<Attr::AttrId, Util::Array<int>> attrIndex;
    Ptr<Db2::ValueTable> dummyTable;
    bool inBeginAddCategoryAttrs;
    int currentCategory;
};
} // namespace Managers

FoundationRegisterClass(Managers::CategoryManager);
