/*
 * Exercises the MFC collection templates and their ready-made classes: arrays, then lists, maps
 * and string collections. Small helpers copy a container into a vector of ints, so contents and
 * order are compared in one step, and lists are walked both ways to prove both link directions.
 * Bad calls are kept in tables of lambdas that must each raise CInvalidArgException and leave the
 * container's size as it was. An element type with a live counter shows whether elements are
 * constructed and destroyed exactly once. That counter is the only state tests share, so a test
 * that uses it sets it to 0 first.
 */
#include <afxtempl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// An element that counts its live copies, to see construction and destruction.
struct Tracked {
    static int s_live;
    int v = 0;
    // Neither the default nor the int constructor sets it, so a 0 read later must come from memory
    // cleared by the container.
    int untouched; // left alone by the constructor: starts as the zero fill
    Tracked() { ++s_live; }
    Tracked(int value) : v(value) { ++s_live; }
    // Copies count as well, because each copy is destroyed later. Leaving them out would take the
    // counter below zero.
    Tracked(const Tracked& o) : v(o.v), untouched(o.untouched) { ++s_live; }
    // Assignment neither begins nor ends an object's life, so the counter stays out of it.
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --s_live; }
    // Only v takes part, which lets list.Find look up an element by a temporary with the same
    // number.
    bool operator==(const Tracked& o) const { return v == o.v; }
};
int Tracked::s_live = 0;

// Tells whether f raises CInvalidArgException. MFC throws pointers, so the catcher has to delete
// the object. The derived class is caught first; another CException is freed too but answers
// false, and an exception of any other kind passes through.
bool ThrowsInvalidArg(const std::function<void()>& f) {
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    return false;
}

// Reads through GetSize and the index operator. The cast lets unsigned arrays be compared with the
// same vector type.
template <class A> std::vector<int> Values(const A& a) {
    std::vector<int> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back((int)a[i]);
    return out;
}

// GetNext returns the entry at pos and moves pos on. It becomes null after the tail, which ends
// the loop; an empty list starts with null.
template <class L> std::vector<int> Forward(const L& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos));
    return out;
}

// The mirror walk from the tail. A broken backward link shows here even when the forward walk is
// right.
template <class L> std::vector<int> Backward(const L& list) {
    std::vector<int> out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        out.push_back(list.GetPrev(pos));
    return out;
}

using V = std::vector<int>;

class CItem : public CObject {
    // Gives the class its runtime class, which the IsKindOf check on a stored object needs.
    DECLARE_DYNAMIC(CItem)
public:
    explicit CItem(int n = 0) : m_n(n) {}
    int m_n;
};

} // namespace

IMPLEMENT_DYNAMIC(CItem, CObject)

// A key type of the program's own, hashed by a specialisation.
struct GridPoint {
    int x, y;
    // The hash only narrows the search. This comparison decides whether two keys are the same.
    bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
};
// The specialisation is for const GridPoint&, the argument type the map is declared with, and must
// stand before the first use of that map. {1, 2} gives 33 and {2, 1} gives 63, so swapped
// coordinates do not share a hash.
template <> UINT AFXAPI HashKey<const GridPoint&>(const GridPoint& key) {
    return (UINT)(key.x * 31 + key.y);
}

// ---- arrays -------------------------------------------------------------------------

TEST(Array, SetSizeConstructsZeroedElementsAndDestroysTheRest) {
    Tracked::s_live = 0;
    {
        // The inner block ends the array's life before the final count, so its destructor is
        // checked too.
        CArray<Tracked> a;
        a.SetSize(5);
        EXPECT_EQ(Tracked::s_live, 5);
        EXPECT_EQ(a.GetSize(), 5);
        EXPECT_EQ(a.GetUpperBound(), 4);
        for (INT_PTR i = 0; i < 5; ++i)
            EXPECT_EQ(a[i].untouched, 0);
        a[4].v = 44;
        // The block grows from 5 to 200 elements. The counter must be exactly 200, which shows
        // that moved elements are neither lost nor counted twice, and the 44 must have moved
        // along.
        a.SetSize(200, 7); // grows past the block: elements move
        EXPECT_EQ(Tracked::s_live, 200);
        EXPECT_EQ(a[4].v, 44);
        // The 198 elements beyond the new size are destroyed at once and do not wait for the
        // array's end.
        a.SetSize(2);
        EXPECT_EQ(Tracked::s_live, 2);
        // Gives back unused room only; the two elements stay.
        a.FreeExtra();
        EXPECT_EQ(a.GetSize(), 2);
        a.RemoveAll();
        EXPECT_TRUE(a.IsEmpty());
        EXPECT_EQ(Tracked::s_live, 0);
        // The temporaries are gone after each statement, so the two stored copies are what the
        // array's destructor has to clear up.
        a.Add(Tracked(3));
        a.Add(Tracked(4));
    }
    EXPECT_EQ(Tracked::s_live, 0);

    CUIntArray plain;
    plain.SetSize(3);
    EXPECT_EQ(Values(plain), V({0, 0, 0}));
}

TEST(Array, AddInsertRemoveAppendCopy) {
    CArray<int, int> a;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.Add(i), i);
    // Takes out 3 to 997, which leaves three values in front and two behind.
    a.RemoveAt(3, 995);
    EXPECT_EQ(Values(a), V({0, 1, 2, 998, 999}));

    // The arguments are index, value and count, so two sevens go in before the old element 1.
    a.InsertAt(1, 7, 2);
    EXPECT_EQ(Values(a), V({0, 7, 7, 1, 2, 998, 999}));
    // The size is 7, so positions 7 and 8 are filled with zeros and the 5 lands at 9.
    a.InsertAt(9, 5); // past the end: the gap is default
    EXPECT_EQ(Values(a), V({0, 7, 7, 1, 2, 998, 999, 0, 0, 5}));
    a.RemoveAt(0);
    a.RemoveAt(a.GetUpperBound());
    // A count of 0 is allowed here and removes nothing, whereas InsertAt refuses it.
    a.RemoveAt(2, 0);
    EXPECT_EQ(Values(a), V({7, 7, 1, 2, 998, 999, 0, 0}));

    CArray<int, int> b;
    b.SetAtGrow(2, 9);
    EXPECT_EQ(Values(b), V({0, 0, 9}));
    // b has three elements, so a is the one appended. The result is the index of the first new
    // element, and the size becomes 3 + 8 = 11.
    EXPECT_EQ(b.Append(b.GetSize() ? a : b), 3);
    EXPECT_EQ(b.GetSize(), 11);
    // Copy replaces the old 11 elements and does not add to them.
    b.Copy(a);
    EXPECT_EQ(Values(b), Values(a));
    // The source has to be taken as it was before the gap opened: element 0, then all eight old
    // values, then the remaining seven make 16.
    b.InsertAt(1, &b); // an array into itself
    EXPECT_EQ(Values(b), V({7, 7, 7, 1, 2, 998, 999, 0, 0, 7, 1, 2, 998, 999, 0, 0}));
    // Three ways of writing to an element must reach the same storage: 100 + 101 + 102 = 303.
    b.SetAt(0, 100);
    b.ElementAt(1) = 101;
    b.GetData()[2] = 102;
    EXPECT_EQ(b.GetAt(0) + b[1] + b[2], 303);
}

TEST(Array, ElementsOfTheArrayItselfAreSafeArguments) {
    CArray<std::string> a;
    a.SetSize(0, 1); // every Add moves the block
    a.Add("first element that is too long for small-string storage");
    // The argument refers into the block that this very call moves. Add has to copy it before the
    // old block goes.
    for (int i = 0; i < 5; ++i)
        a.Add(a[0]);
    // Six strings become nine, so 8 is the last filled index. SetAtGrow then stretches the array
    // to 21 and leaves 9 to 19 empty, which is why a[10] is "".
    a.InsertAt(0, a[2], 3);
    a.SetAtGrow(20, a[1]);
    EXPECT_EQ(a.GetSize(), 21);
    for (INT_PTR i : {0, 1, 2, 8, 20})
        EXPECT_EQ(a[i], a[3]) << i;
    EXPECT_EQ(a[10], "");
}

TEST(Array, BadIndexThrowsInvalidArgument) {
    CArray<int, int> a;
    a.SetSize(3);
    // Reaches the const overloads, which have their own index check.
    const CArray<int, int>& c = a;
    // A typed null pointer selects the InsertAt overload that takes an array.
    CArray<int, int>* none = nullptr;
    // The cases sit just past the limits where they can: index 3 of size 3, or RemoveAt(1, 3),
    // which would end at 4. Appending an array to itself is refused, although inserting it into
    // itself works.
    std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"GetAt(-1)", [&] { a.GetAt(-1); }},
        {"GetAt(size)", [&] { a.GetAt(3); }},
        {"const GetAt", [&] { c.GetAt(3); }},
        {"SetAt", [&] { a.SetAt(3, 1); }},
        {"ElementAt", [&] { a.ElementAt(-1); }},
        {"operator[]", [&] { a[3] = 1; }},
        {"const operator[]", [&] { (void)c[5]; }},
        {"RemoveAt(size)", [&] { a.RemoveAt(3); }},
        {"RemoveAt(-1)", [&] { a.RemoveAt(-1); }},
        {"RemoveAt too many", [&] { a.RemoveAt(1, 3); }},
        {"RemoveAt negative count", [&] { a.RemoveAt(1, -1); }},
        {"SetSize(-1)", [&] { a.SetSize(-1); }},
        {"SetAtGrow(-1)", [&] { a.SetAtGrow(-1, 1); }},
        {"InsertAt(-1)", [&] { a.InsertAt(-1, 1); }},
        {"InsertAt count 0", [&] { a.InsertAt(0, 1, 0); }},
        {"InsertAt null array", [&] { a.InsertAt(0, none); }},
        {"Append itself", [&] { a.Append(a); }},
    };
    for (auto& [name, op] : cases)
        EXPECT_TRUE(ThrowsInvalidArg(op)) << name;
    // None of the refused calls may have changed the size.
    EXPECT_EQ(a.GetSize(), 3);
}

TEST(Array, FixedAndTypedPointerArrays) {
    CItem one(1), two(2);
    // The typed wrapper returns CItem* where the base class returns CObject*, so m_n is reached
    // without a cast. The array holds pointers only; the items stay owned by the test.
    CTypedPtrArray<CObArray, CItem*> items;
    items.Add(&one);
    items.InsertAt(0, &two);
    EXPECT_EQ(items[0]->m_n, 2);
    EXPECT_EQ(items.GetAt(1)->m_n, 1);
    items.ElementAt(1) = &two;
    EXPECT_EQ(items.GetData()[1], &two);
    // The wrapper answers with the runtime class of the array it wraps.
    EXPECT_TRUE(items.IsKindOf(RUNTIME_CLASS(CObArray)));

    int x = 5;
    CTypedPtrArray<CPtrArray, int*> ptrs;
    // Growing to index 1 leaves element 0 as a null pointer.
    ptrs.SetAtGrow(1, &x);
    EXPECT_EQ(ptrs[0], nullptr);
    EXPECT_EQ(*ptrs[1], 5);

    CByteArray bytes;
    bytes.Add(0xAB);
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_TRUE(bytes.IsKindOf(RUNTIME_CLASS(CByteArray)));
    EXPECT_FALSE(bytes.IsKindOf(RUNTIME_CLASS(CWordArray)));
}

// ---- lists --------------------------------------------------------------------------

TEST(List, AddInsertAndWalkBothWays) {
    CList<int, int> list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(2);
    list.AddHead(1);
    // The position stays good while other entries are added around it, so it is used for the
    // inserts and for SetAt below.
    POSITION three = list.AddTail(3);
    list.InsertBefore(three, 25);
    list.InsertAfter(three, 4);
    // A null position is no error for the two insert calls: before nothing means the head, after
    // nothing means the tail.
    list.InsertBefore(nullptr, 0); // head
    list.InsertAfter(nullptr, 5);  // tail
    EXPECT_EQ(Forward(list), V({0, 1, 2, 25, 3, 4, 5}));
    EXPECT_EQ(Backward(list), V({5, 4, 3, 25, 2, 1, 0}));
    EXPECT_EQ(list.GetCount(), 7);
    EXPECT_EQ(list.GetHead(), 0);
    EXPECT_EQ(list.GetTail(), 5);
    list.SetAt(three, 30);
    EXPECT_EQ(list.GetAt(three), 30);
    EXPECT_EQ(list.RemoveHead(), 0);
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(Forward(list), V({1, 2, 25, 30, 4}));
}

TEST(List, RemovingTheCurrentEntryWhileWalking) {
    CList<int, int> list;
    for (int i = 0; i < 10; ++i)
        list.AddTail(i);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos past the entry before it is removed. Removing the entry that pos still
        // names would leave the walk on a dead one.
        POSITION current = pos;
        if (list.GetNext(pos) % 2 == 0) list.RemoveAt(current);
    }
    EXPECT_EQ(Forward(list), V({1, 3, 5, 7, 9}));
    // Checks that each removal mended the backward links as well.
    EXPECT_EQ(Backward(list), V({9, 7, 5, 3, 1}));
    EXPECT_EQ(list.GetSize(), 5);
}

TEST(List, FindAndFindIndex) {
    CList<int, int> list;
    for (int v : {4, 7, 4, 9})
        list.AddTail(v);
    POSITION first = list.Find(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, list.GetHeadPosition());
    // The search begins after the given position, so it finds the second 4 at index 2 and not the
    // first again.
    POSITION second = list.Find(4, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(4, second), nullptr);
    EXPECT_EQ(list.Find(8), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    // An index outside the list, negative ones included, gives null and no exception. The
    // exception comes from using that null.
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    // Indexing past the end ends in the invalid-argument exception.
    EXPECT_TRUE(ThrowsInvalidArg([&] { list.GetAt(list.FindIndex(4)); }));
}

TEST(List, EmptyListAndNullPositionThrow) {
    CList<int, int> list;
    const CList<int, int>& c = list;
    // A variable is needed because GetNext and GetPrev take the position by reference. The cast on
    // the null list in the last case picks the overload for whole lists.
    POSITION none = nullptr;
    std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"GetHead", [&] { list.GetHead(); }},
        {"GetTail", [&] { c.GetTail(); }},
        {"RemoveHead", [&] { list.RemoveHead(); }},
        {"RemoveTail", [&] { list.RemoveTail(); }},
        {"GetNext", [&] { list.GetNext(none); }},
        {"GetPrev", [&] { c.GetPrev(none); }},
        {"GetAt", [&] { list.GetAt(none); }},
        {"SetAt", [&] { list.SetAt(none, 1); }},
        {"RemoveAt", [&] { list.RemoveAt(none); }},
        {"AddTail(null list)", [&] { list.AddTail((CList<int, int>*)nullptr); }},
    };
    for (auto& [name, op] : cases)
        EXPECT_TRUE(ThrowsInvalidArg(op)) << name;
    EXPECT_TRUE(list.IsEmpty());
}

TEST(List, AddingWholeListsIncludingItself) {
    CList<int, int> a, b;
    a.AddTail(1);
    a.AddTail(2);
    b.AddTail(8);
    b.AddTail(9);
    // The added list keeps its order at the head: 8, 9 comes out and not 9, 8.
    a.AddHead(&b);
    a.AddTail(&b);
    EXPECT_EQ(Forward(a), V({8, 9, 1, 2, 8, 9}));
    // The number of entries to copy must be settled before the first is added. Otherwise the walk
    // would keep meeting its own new entries and never end. The size goes from 2 to 4, and then to
    // 8.
    b.AddTail(&b);
    EXPECT_EQ(Forward(b), V({8, 9, 8, 9}));
    b.AddHead(&b);
    EXPECT_EQ(Forward(b), V({8, 9, 8, 9, 8, 9, 8, 9}));
}

TEST(List, ElementsAreDestroyed) {
    Tracked::s_live = 0;
    {
        CList<Tracked> list;
        for (int i = 0; i < 4; ++i)
            list.AddTail(Tracked(i));
        EXPECT_EQ(Tracked::s_live, 4);
        // The value returned is a temporary that is gone when the statement ends, so the count
        // drops to 3.
        EXPECT_EQ(list.RemoveHead().v, 0);
        EXPECT_EQ(Tracked::s_live, 3);
        EXPECT_NE(list.Find(Tracked(2)), nullptr);
        // Removes from the middle, where both neighbours have to be joined, and destroys just that
        // element.
        list.RemoveAt(list.Find(Tracked(2)));
        EXPECT_EQ(Tracked::s_live, 2);
    }
    EXPECT_EQ(Tracked::s_live, 0);
}

TEST(List, TypedPointerLists) {
    CItem one(1), two(2);
    CTypedPtrList<CObList, CItem*> items;
    items.AddTail(&one);
    items.AddHead(&two);
    POSITION pos = items.GetHeadPosition();
    EXPECT_EQ(items.GetNext(pos)->m_n, 2);
    EXPECT_EQ(items.GetNext(pos)->m_n, 1);
    EXPECT_EQ(items.Find(&one), items.GetTailPosition());
    // Hands back the pointer itself; removing it from the list does not delete the item.
    EXPECT_EQ(items.RemoveTail(), &one);
    EXPECT_TRUE(items.IsKindOf(RUNTIME_CLASS(CObList)));

    int a = 1, b = 2;
    CTypedPtrList<CPtrList, int*> ptrs;
    ptrs.AddTail(&a);
    ptrs.AddTail(&b);
    CTypedPtrList<CPtrList, int*> more;
    // The overload for a whole list copies the pointers in order, so both lists then refer to the
    // same two integers.
    more.AddTail(&ptrs);
    EXPECT_EQ(*more.GetTail(), 2);
    EXPECT_EQ(*more.GetHead(), 1);
}

// ---- maps ---------------------------------------------------------------------------

TEST(Map, LookupSetRemove) {
    CMap<int, int, int, int> map;
    int value = -1;
    EXPECT_FALSE(map.Lookup(1, value));
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(1, 10);
    // The index operator creates a missing key with value 0, so the sum is 5. Lookup leaves the
    // map as it is when the key is absent.
    map[2] += 5; // a new key starts at 0
    // An existing key gets the new value and no second entry, so the count stays at 2.
    map.SetAt(1, 11);
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(map.Lookup(1, value));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(map[2], 5);
    auto* pair = map.PLookup(2);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->key, 2);
    // PLookup points at the stored pair, so writing through it changes the map itself.
    pair->value = 6;
    EXPECT_EQ(map[2], 6);
    EXPECT_EQ(map.PLookup(3), nullptr);
    EXPECT_TRUE(map.RemoveKey(1));
    // The second removal reports FALSE, since the key is already gone.
    EXPECT_FALSE(map.RemoveKey(1));
    EXPECT_FALSE(map.Lookup(1, value));
    EXPECT_EQ(map.GetSize(), 1);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    // Emptying the map leaves the table size at its default of 17.
    EXPECT_EQ(map.GetHashTableSize(), 17u);
}

TEST(Map, WalkVisitsEachEntryOnceAndMayRemoveIt) {
    CMap<int, int, int, int> map;
    for (int i = 0; i < 500; ++i)
        map[i * 7] = i;
    std::map<int, int> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        int key, value;
        // Moves pos on to the next entry before the current one is handed out, which is what
        // allows the loop to remove the key just read.
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, value * 7);
        ++seen[key];
        // The values 0 to 499 hold 250 even numbers, so half the entries go while the walk still
        // has to meet all 500.
        if (value % 2 == 0) map.RemoveKey(key);
    }
    EXPECT_EQ(seen.size(), 500u);
    for (auto& [key, count] : seen)
        ASSERT_EQ(count, 1) << key;
    EXPECT_EQ(map.GetCount(), 250);

    // A bigger table keeps the entries.
    map.InitHashTable(101);
    EXPECT_EQ(map.GetHashTableSize(), 101u);
    EXPECT_EQ(map.GetCount(), 250);
    int value = 0;
    // 499 is odd and was kept; 498 is even and was removed. Both must still hold after the entries
    // moved to the new table.
    EXPECT_TRUE(map.Lookup(7 * 499, value));
    EXPECT_EQ(value, 499);
    EXPECT_FALSE(map.Lookup(7 * 498, value));

    EXPECT_TRUE(ThrowsInvalidArg([&] { map.InitHashTable(0); }));
    POSITION none = nullptr;
    // Left without values, because the call must throw before it touches them.
    int k, v;
    EXPECT_TRUE(ThrowsInvalidArg([&] { map.GetNextAssoc(none, k, v); }));
}

TEST(Map, KeyTypeWithItsOwnHash) {
    CMap<GridPoint, const GridPoint&, int, int> map;
    map[{1, 2}] = 12;
    // The same two numbers swapped make another key. {1, 1} below shares a coordinate with both
    // entries and must still not be found.
    map[{2, 1}] = 21;
    int value = 0;
    EXPECT_TRUE(map.Lookup({1, 2}, value));
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(map.Lookup({2, 1}, value));
    EXPECT_EQ(value, 21);
    EXPECT_FALSE(map.Lookup({1, 1}, value));
}

TEST(Map, PointerAndWordMaps) {
    CItem one(1);
    CMapWordToOb words;
    words.SetAt(7, &one);
    CObject* found = nullptr;
    EXPECT_TRUE(words.Lookup(7, found));
    EXPECT_EQ(found, &one);
    EXPECT_TRUE(words.IsKindOf(RUNTIME_CLASS(CMapWordToOb)));

    int a = 1, b = 2;
    CTypedPtrMap<CMapPtrToPtr, CItem*, int*> typed;
    typed.SetAt(&one, &a);
    // Writes to the entry made above, so the lookup gives b and not a.
    typed[&one] = &b;
    int* got = nullptr;
    EXPECT_TRUE(typed.Lookup(&one, got));
    EXPECT_EQ(got, &b);
    POSITION pos = typed.GetStartPosition();
    CItem* key = nullptr;
    typed.GetNextAssoc(pos, key, got);
    EXPECT_EQ(key, &one);
    // The single entry has been read, so no position is left.
    EXPECT_EQ(pos, nullptr);
    EXPECT_TRUE(typed.RemoveKey(&one));

    CMapPtrToWord ptrWords;
    ptrWords[&a] = 0xBEEF;
    WORD w = 0;
    EXPECT_TRUE(ptrWords.Lookup(&a, w));
    EXPECT_EQ(w, 0xBEEF);
}

// ---- string collections ---------------------------------------------------------------

TEST(StringCollections, ArrayAndList) {
    CStringArray names;
    names.Add(u"alpha");
    names.Add(CString(u"beta"));
    names.InsertAt(1, u"between", 2);
    // Size 0 removes the four strings added so far, which is why the count below is 1 + 4 = 5. A
    // growth step of 1 makes each Add move the block.
    names.SetSize(0, 1); // keep the strings, but move the block on every Add
    names.Add(u"a string long enough to live outside the object itself");
    for (int i = 0; i < 4; ++i)
        names.Add(names[0]);
    EXPECT_EQ(names.GetSize(), 5);
    EXPECT_EQ(names[4], names[0]);
    EXPECT_TRUE(names.IsKindOf(RUNTIME_CLASS(CStringArray)));

    CStringList list;
    list.AddTail(u"one");
    list.AddTail(u"two");
    list.AddHead(CString(u"zero"));
    POSITION two = list.Find(u"two");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(list.GetAt(two), CString(u"two"));
    // Strings are compared with regard to case.
    EXPECT_EQ(list.Find(u"TWO"), nullptr);
    list.InsertAfter(two, u"three");
    EXPECT_EQ(list.GetTail(), CString(u"three"));
    EXPECT_EQ(list.RemoveHead(), CString(u"zero"));
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(StringCollections, MapsKeyedByString) {
    CMapStringToString map;
    map.SetAt(u"Port", u"COM3");
    map[u"Speed"] = u"115200";
    // A CString and a literal with the same text are one key, so this replaces COM3 and the count
    // stays 2.
    map.SetAt(CString(u"Port"), u"COM4");
    EXPECT_EQ(map.GetCount(), 2);
    CString value;
    EXPECT_TRUE(map.Lookup(u"Port", value));
    EXPECT_EQ(value, CString(u"COM4"));
    EXPECT_FALSE(map.Lookup(u"port", value));
    // A null key is simply not found.
    EXPECT_FALSE(map.Lookup(nullptr, value));

    // LookupKey answers the map's own copy of the key.
    WCHAR probe[] = u"Speed";
    LPCTSTR stored = nullptr;
    EXPECT_TRUE(map.LookupKey(probe, stored));
    // The pointer differs from the probe although the text is equal. It refers to storage of the
    // map, so it is good only while the entry is there.
    EXPECT_NE(stored, (LPCTSTR)probe);
    EXPECT_EQ(CString(stored), CString(u"Speed"));

    std::vector<std::u16string> keys;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key, val;
        map.GetNextAssoc(pos, key, val);
        keys.push_back(key.GetString());
    }
    // A walk follows the hash table and promises no order, so the keys are sorted before the
    // comparison.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Port", u"Speed"}));

    CItem item(3);
    // Stores plain pointers under string keys and casts them back, so the caller deals in CItem*
    // only.
    CTypedPtrMap<CMapStringToPtr, CString, CItem*> typed;
    typed.SetAt(CString(u"three"), &item);
    CItem* found = nullptr;
    EXPECT_TRUE(typed.Lookup(u"three", found));
    EXPECT_EQ(found->m_n, 3);
    pos = typed.GetStartPosition();
    CString key;
    typed.GetNextAssoc(pos, key, found);
    EXPECT_EQ(key, CString(u"three"));
    EXPECT_TRUE(typed.RemoveKey(CString(u"three")));

    CMapStringToOb objects;
    // The index operator stores a CObject pointer; the runtime class check then shows that the
    // item is still known as a CItem.
    objects[u"x"] = &item;
    CObject* ob = nullptr;
    EXPECT_TRUE(objects.Lookup(u"x", ob));
    EXPECT_TRUE(ob->IsKindOf(RUNTIME_CLASS(CItem)));

    // A template map with CString keys passed by reference.
    CMap<CString, const CString&, int, int> counts;
    for (const char16_t* word : {u"a", u"b", u"a", u"c", u"a"})
        counts[CString(word)]++;
    int n = 0;
    EXPECT_TRUE(counts.Lookup(CString(u"a"), n));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(counts.GetCount(), 3);
}
