#pragma once

/// The item registry's "point at the first active box again", asked by the tutorial whenever a
/// hint is removed. The registry answers while it lives.
class IItemClickHint {
public:
    virtual ~IItemClickHint() = default;
    virtual void TryShowItemClickHint(bool hideHint) = 0;
};
