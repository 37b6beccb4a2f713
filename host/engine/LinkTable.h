#pragma once

#include "host/Channel.h"

#include <climits>
#include <memory>
#include <span>
#include <vector>

/// The engine's record of one link.
struct ChildInfo {
    enum class State {
        Dropped,  // out of use, but a declaration over this record brings its children back
        Loaded,   // has children from a file, and waits to be declared while its channel loads
        Declared, // in use
    };

    bool IsList() const { return declaration.index == ChildCreation::kList; }
    bool Accepts(Hx4_Channel& child) const;

    State state = State::Dropped;
    ChildCreation declaration;
    std::vector<Hx4_Channel*> children; // a destroyed child leaves a null, so that those behind it keep their numbers
};

/// The links of one channel, by position.
class LinkTable {
public:
    static constexpr int kMaxLinks = 1024;

    void Declare(int position, const ChildCreation& declaration);
    void DropFrom(int position);
    /// Gives a link the children it was saved with. False if they do not fit what is declared there.
    bool Load(int position, std::vector<Hx4_Channel*> children);
    /// Drops the loaded links that the channel has not declared.
    void FinishLoading();
    void Forget(const Hx4_Channel* child);

    /// The record of a declared or loaded link, or null.
    ChildInfo* Find(int position) const;
    ChildInfo* FindDeclared(int position) const;
    /// Empty unless the link is declared.
    std::span<Hx4_Channel* const> ChildrenAt(int position) const;
    Hx4_Channel* ChildByNumber(int number) const;
    /// One more than the last declared position.
    int DeclaredCount() const;

private:
    ChildInfo& Record(int position);
    bool Owns(const ChildInfo* record) const;
    int Size() const { return static_cast<int>(records.size()); }

    std::vector<std::unique_ptr<ChildInfo>> records; // channels keep pointers to them, so none is ever freed
    int firstList = INT_MAX;                         // no list lies before this position
};
