// The window library sets the C locale from the environment; under pt_BR printf and strtod use a comma.
// Every test here runs under that locale, so the core proves it does not depend on it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

class TAmbienteLocale : public testing::Environment {
public:
  // The first name the C library knows: glibc's, then the Windows C runtime's.
  void SetUp() override {
    for (const char* nome : {"pt_BR.UTF-8", "pt-BR", "Portuguese_Brazil.1252"})
      if (std::setlocale(LC_ALL, nome))
        return;
  }
};

const testing::Environment* const ambiente = testing::AddGlobalTestEnvironment(new TAmbienteLocale);

} // namespace

TEST(AmbienteLocale, localeDaJanelaEstaAtivo) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%.1f", 1.5);
  EXPECT_EQ(std::string(texto), "1,5")
      << "the pt_BR.UTF-8 locale is missing (scripts/instala-dependencias.sh makes it)";
}
