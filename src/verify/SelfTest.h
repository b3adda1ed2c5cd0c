#pragma once

#include "Store.h"

#include <QString>
#include <QTextStream>

namespace tavix {

// The workflow self test behind "--self-test": drives the document workflow
// against throw-away data folders inside `folder` and writes its results
// there, printing them on standard output. Returns normally when every check
// passed; throws the first failure.
//
// The default folder in the shared temporary folder is used only when it is
// ours alone: created with mode 0700, or an existing real folder of the
// current user that no one else can write to; otherwise TavError::storage.
void runSelfTest(const QString &folder);

// The same with the output stream and the PDF renderer supplied, for tests.
void runSelfTestWith(const QString &folder, QTextStream &out, const Store::RenderFunction &render);

} // namespace tavix
