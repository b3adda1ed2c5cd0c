/*
 * Loads the business state for storeAndReload, whose attempt captures anything the load throws.
 */
#include "Outcome.h"

#include "Store.h"

namespace tavix {

AppData loadStore(Store &store)
{
    return store.load();
}

} // namespace tavix
