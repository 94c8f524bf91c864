#pragma once
// The mutation fuzzer's input maker: a seed file of the corpus changed by one to five
// mutations. Everything follows from (master seed, reader, input number), so any input of a
// run can be made again from its number alone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fiabilidad {

// SplitMix64: small, fast and the same on every platform (the standard distributions are not).
class Azar {
 public:
  explicit Azar(std::uint64_t semilla) : estado_(semilla) {}
  std::uint64_t Siguiente();
  // Uniform in [0, n); 0 when n is 0.
  std::uint64_t Menor(std::uint64_t n);
  // Uniform in [a, b].
  std::int64_t Entre(std::int64_t a, std::int64_t b);
  // log-uniform in [a, b] (a >= 1): as many short as long ones on a log scale.
  std::uint64_t Logaritmico(std::uint64_t a, std::uint64_t b);
  bool Probabilidad(double p);

 private:
  std::uint64_t estado_;
};

// The seed of input `numero` of `lector` in a run with `semillaMaestra`.
std::uint64_t SemillaEntrada(std::uint64_t semillaMaestra, std::string_view lector, std::uint64_t numero);

enum class TipoMutacion {
  VolteaBits,    // 1-8 single-bit flips
  Trunca,        // cut at any point, empty included
  Empalma,       // a piece of any seed inserted or written over
  LineaLarga,    // a run of 256 bytes to 256 KB without a line end
  Utf8Invalido,  // lone continuation bytes, overlong forms, surrogates, cut sequences
  Nulos,         // NUL bytes inserted or written over
  NumeroEnorme,  // a digit run replaced by an out-of-range or odd number text
  RepiteLinea,   // one line repeated up to 40,000 times
  BorraTrozo,    // a piece deleted
  FinesDeLinea,  // LF and CR LF swapped, a lone CR, the last line end dropped
  Firma,         // UTF-8 signatures (EF BB BF) at the head or a line start
  ByteEspecial,  // bytes the readers treat specially: TAB, "=", "[", quote, backslash...
};
inline constexpr int kNumTiposMutacion = 12;
const char* NombreMutacion(TipoMutacion tipo);

// Inputs never grow past a limit: this one unless a reader asks for less.
inline constexpr std::size_t kTamanyoMaximo = 4u << 20;

// One mutation applied in place; `nota` says what was done ("truncate to 123").
void AplicaMutacion(TipoMutacion tipo, std::string& datos, const std::vector<std::string>& corpus, Azar& azar,
                    std::string& nota, std::size_t limite = kTamanyoMaximo);

struct EntradaMutada {
  std::size_t semilla = 0;  // index in the corpus
  std::string datos;
  std::vector<std::string> historial;  // one note per mutation
};

// A seed chosen from the corpus (not empty) and changed by one to five mutations.
EntradaMutada MutaEntrada(const std::vector<std::string>& corpus, std::uint64_t semilla,
                          std::size_t limite = kTamanyoMaximo);

}  // namespace fiabilidad
