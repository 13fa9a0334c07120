#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::SimpleTree

    A tree of values. Every node holds a value, a link to its parent and an
    ordered array of child nodes, which it owns. The root lives inside the
    tree and is the only node without a parent.
*/
#include "foundation/core/debug.h"
#include "foundation/util/array.h"

namespace Util
{
template<class VALUETYPE> class SimpleTree
{
public:
    class Node
    {
    public:
        Node() : parent(0) {}
        Node(Node* p, const VALUETYPE& val) : parent(p), value(val) { z_assert(0 != this->parent); }
        ~Node() { this->Clear(); }

        bool HasParent() const { return 0 != this->parent; }
        Node& Parent() const { z_assert(0 != this->parent); return *this->parent; }
        SizeT Size() const { return this->children.Size(); }
        bool IsEmpty() const { return this->children.IsEmpty(); }
        Node& operator[](IndexT i) const { return *this->children[i]; }
        Node& Front() const { z_assert(!this->children.IsEmpty()); return *this->children.Front(); }
        Node& Back() const { z_assert(!this->children.IsEmpty()); return *this->children.Back(); }
        VALUETYPE& Value() { return this->value; }
        const VALUETYPE& Value() const { return this->value; }
        /// appends a child holding val and returns it
        Node& Append(const VALUETYPE& val)
        {
            Node* n = new Node(this, val);
            this->children.Append(n);
            return *n;
        }
        /// deletes every child
        void Clear()
        {
            for (IndexT i = 0; i < this->children.Size(); i++)
            {
                delete this->children[i];
            }
            this->children.Clear();
        }

    private:
        Node(const Node&) = delete;
        void operator=(const Node&) = delete;

        Node* parent;
        VALUETYPE value;
        Array<Node*> children;
    };

    Node& Root() { return this->root; }
    const Node& Root() const { return this->root; }

private:
    Node root;
};
} // namespace Util
