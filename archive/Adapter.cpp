#include "Adapter.h"

CAdapter::~CAdapter() = default;
