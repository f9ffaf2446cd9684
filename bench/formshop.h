// The shop of the benchmarks of one real form: a default shopgen shop in a
// data file of the test program folder, today 2026-12-14 09:00, and the
// steps they share on the form.
#pragma once
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "actualsshop.h"
#include "core/clock.h"
#include "core/database.h"
#include "core/query.h"
#include "core/valstorecall.h"

namespace mirelo::bench {

struct TFormShop {
  TDatabase db;
  TValStoreCall store;
  TFixedClock clock{TDateTimeEx::FromParts(2026, 12, 14, 9, 0)};

  // Makes t/<name>/MIRELO.DAT and opens it; `user` (when given) as the store's USER_NAME.
  explicit TFormShop(const std::string& name, const char* user = nullptr) {
    std::string error;
    const std::string file = test::MakeDataFile(name, {shopgen::GenerateShop({})}, &error);
    if (file.empty()) Fail(error);
    error = db.OpenDatabase(file);
    if (!error.empty()) Fail(error);
    if (user != nullptr) store.SetValue("USER_NAME", user);
  }
  // The rows of the table, as the data file counts them.
  std::string Count(const char* table) { return Value(db, std::string("SELECT COUNT(*) AS N FROM ") + table, "N"); }
};

// A full paint of the form into an image.
inline void Paint(QWidget& form) {
  QImage image(form.size(), QImage::Format_RGB32);
  form.render(&image);
  benchmark::DoNotOptimize(image.bits());
}

// The form of the type made on the shop's clock, with no parent, at the size.
template <class Form>
std::unique_ptr<Form> MakeForm(const TClock& clock, int width, int height) {
  auto form = std::make_unique<Form>(nullptr, clock);
  form->resize(width, height);
  return form;
}

// The form's child of the type and name; its absence ends the program.
template <class Child>
Child& FindChild(QWidget& form, const char* name) {
  auto* child = form.findChild<Child*>(name);
  if (child == nullptr) Fail(name);
  return *child;
}

}  // namespace mirelo::bench
