#pragma once

// Base of the small objects through which a traversal reports what it finds.
class CAdapter {
public:
    virtual ~CAdapter();
};
