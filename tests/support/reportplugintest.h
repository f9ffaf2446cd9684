// The fixture of the report plug-in tests: the real loader of the group
// "Reports" in a host window, on a data file of the test's own holding the
// report shop, and the reports' pages printed to PDF through their print
// button. Header only: the tests build the report form from its source.
#pragma once
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "core/valstorecall.h"
#include "dbtest.h"
#include "model/updatecontrol.h"
#include "pluginhost.h"
#include "reportframe/frmreport.h"
#include "reportshop.h"
#include "testsupport.h"

namespace mirelo::test {

// pdfinfo's "Page size: W x H pts": wider than high.
inline bool Landscape(const std::string& info) {
  double w = 0, h = 0;
  const size_t at = info.find("Page size:");
  return at != std::string::npos && std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h) == 2 && w > h;
}

class ReportPluginTest : public DbTest {
 protected:
  // After DbTest::SetUp: the model's keys and `keys` emptied in the shared
  // store, the report shop and `extraSql` in the test's data file, the host
  // shown at the size with the loader of the group "Reports".
  void ShowReports(const std::vector<std::string>& keys, const std::vector<std::string>& extraSql, int width,
                   int height) {
    DeleteValues(store, TUpdateControl::ModelKeys());
    DeleteValues(store, keys);
    std::vector<std::string> sql{kReportShop};
    sql.insert(sql.end(), extraSql.begin(), extraSql.end());
    OpenOwnFile(sql);
    ASSERT_TRUE(host.Show(width, height, 57));
    QApplication::setActiveWindow(&host.window);
    host.loader.SetGroupName("Reports");
  }
  void TearDown() override {
    host.loader.ClosePlugins();
    DbTest::TearDown();
  }
  // The module of the test program folder as the only screen, sized and activated.
  void OpenReport(const char* module) {
    ASSERT_TRUE(host.loader.AddPlugin(TestBinDir() + module));
    ASSERT_EQ(host.loader.Count(), 1);
    host.ResizePanels();
    ASSERT_NE(Form(), nullptr);
    host.Activate(0);
  }
  void BeforeActive(int module = 0) {
    reinterpret_cast<void (*)()>(dlsym(host.loader.GetModule(module), "BeforeActive"))();
  }
  // The module's form: the report form this program builds from the same
  // source, so its members read as they are.
  report::TReportForm* Form(int module = 0) {
    return static_cast<report::TReportForm*>(host.loader.GetPanel(module)->findChild<QWidget*>("TFrmMain"));
  }
  template <class T = QWidget>
  T* Find(int module, const char* name) {
    T* w = Form(module)->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  template <class T = QWidget>
  T* Find(const char* name) {
    return Find<T>(0, name);
  }
  std::string Text(int module, const char* edit) { return Find<QLineEdit>(module, edit)->text().toStdString(); }
  std::string Text(const char* edit) { return Text(0, edit); }
  std::string Label() { return Find<QLabel>("LblPageNo")->text().toStdString(); }
  std::string Focused() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName().toStdString() : "";
  }
  // Every page of the module printed through its print button into the PDF
  // file; the file's text. `offered` gets the page count the dialog offered.
  std::string PrintAll(const std::string& pdf, int module = 0, int* offered = nullptr) {
    QFile::remove(QString::fromStdString(pdf));
    report::TReportForm* form = Form(module);
    form->PrintDialog = [&](QWidget*, QPrinter& printer, int pageCount) {
      if (offered != nullptr) *offered = pageCount;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf));
      printer.setPrintRange(QPrinter::AllPages);
      return true;
    };
    QTest::mouseClick(Find<QPushButton>(module, "BtnPrint"), Qt::LeftButton);
    form->PrintDialog = report::ShowPrintDialog;
    return Shell("pdftotext -layout '" + pdf + "' -");
  }

  TValStoreCall store;
  TPluginHost host;
};

}  // namespace mirelo::test
