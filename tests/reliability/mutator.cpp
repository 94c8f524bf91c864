/*
 * Builds reproducible corrupted inputs from a corpus of sample files. Azar, a SplitMix-style
 * generator, supplies every random choice, and SemillaEntrada derives a per-input seed from a
 * master seed, a reader name and a number, so an input can be rebuilt from those three values
 * alone. MutaEntrada seeds one Azar, picks a corpus file and applies one to five mutations through
 * AplicaMutacion, which dispatches to the helpers below and writes a note for each step into the
 * input's history. Insertions go through Inserta, which caps growth at the caller's byte limit.
 */
#include "tests/reliability/mutator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fiabilidad {

std::uint64_t Azar::Siguiente() {
  // Advances the state by a fixed odd step, then mixes it with xor-shifts and multiplies, so
  // consecutive states give unrelated outputs.
  std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Returns a value in [0, n), and 0 for n = 0.
std::uint64_t Azar::Menor(std::uint64_t n) {
  if (n == 0) return 0;
  // Rejection keeps it uniform; the loop almost never repeats.
  const std::uint64_t limite = UINT64_MAX - UINT64_MAX % n;
  for (;;) {
    const std::uint64_t x = Siguiente();
    if (x < limite) return x % n;
  }
}

std::int64_t Azar::Entre(std::int64_t a, std::int64_t b) {
  // Both ends are included: Entre(1, 8) is 1 + Menor(8), so it gives 1 to 8.
  return a + static_cast<std::int64_t>(Menor(static_cast<std::uint64_t>(b - a) + 1));
}

// Picks a value whose logarithm is uniform between log a and log b, so small values dominate: for
// (1, 4096), u = 0.5 gives exp(0.5 ln 4096) = 64, so half the draws are below 64. Callers here
// pass a of at least 1.
std::uint64_t Azar::Logaritmico(std::uint64_t a, std::uint64_t b) {
  const double la = std::log(static_cast<double>(a));
  const double lb = std::log(static_cast<double>(b));
  // The top 53 bits divided by 2^53 give a double in [0, 1).
  const double u = static_cast<double>(Siguiente() >> 11) / 9007199254740992.0;
  const auto x = static_cast<std::uint64_t>(std::exp(la + (lb - la) * u));
  // Rounding in exp can land just outside the range; the clamp pulls it back.
  return std::clamp(x, a, b);
}

// Same 53-bit fraction as Logaritmico; p <= 0 is never true and p >= 1 always is.
bool Azar::Probabilidad(double p) { return static_cast<double>(Siguiente() >> 11) / 9007199254740992.0 < p; }

std::uint64_t SemillaEntrada(std::uint64_t semillaMaestra, std::string_view lector, std::uint64_t numero) {
  // FNV-1a of the reader's name, then mixed with the rest through one SplitMix step.
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : lector) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  // Multiplying numero spreads consecutive input numbers across many bits before they meet the
  // master seed.
  Azar a(semillaMaestra ^ h ^ (numero * 0xD6E8FEB86659FD93ull));
  return a.Siguiente();
}

const char* NombreMutacion(TipoMutacion tipo) {
  switch (tipo) {
    case TipoMutacion::VolteaBits: return "bitflip";
    case TipoMutacion::Trunca: return "truncate";
    case TipoMutacion::Empalma: return "splice";
    case TipoMutacion::LineaLarga: return "longline";
    case TipoMutacion::Utf8Invalido: return "badutf8";
    case TipoMutacion::Nulos: return "nul";
    case TipoMutacion::NumeroEnorme: return "hugenumber";
    case TipoMutacion::RepiteLinea: return "repeatline";
    case TipoMutacion::BorraTrozo: return "delete";
    case TipoMutacion::FinesDeLinea: return "lineends";
    case TipoMutacion::Firma: return "bom";
    case TipoMutacion::ByteEspecial: return "specialbyte";
  }
  // Reached only for a value outside the listed enumerators.
  return "?";
}

namespace {

bool EsDigito(char c) { return c >= '0' && c <= '9'; }

// Start and end of the line holding position p (the end before its line end).
std::pair<std::size_t, std::size_t> LineaEn(const std::string& d, std::size_t p) {
  // Either CR or LF ends a line. For d = "ab\ncd", p = 4 gives {3, 5}; p = 2, on the LF itself,
  // gives {0, 2}, the line before it.
  std::size_t inicio = p;
  while (inicio > 0 && d[inicio - 1] != '\n' && d[inicio - 1] != '\r') --inicio;
  std::size_t fin = p;
  while (fin < d.size() && d[fin] != '\n' && d[fin] != '\r') ++fin;
  return {inicio, fin};
}

// Start of a random line.
std::size_t InicioLineaAzar(const std::string& d, Azar& azar) {
  // Guards Menor(0) and indexing into an empty string.
  if (d.empty()) return 0;
  return LineaEn(d, azar.Menor(d.size())).first;
}

void Inserta(std::string& d, std::size_t p, std::string_view s, std::size_t limite) {
  // Keeps only the bytes that fit: with d at 90 bytes, limite 100 and 20 bytes to insert, 10 go
  // in; once d is already at or over the limit, nothing does.
  if (d.size() + s.size() > limite) s = s.substr(0, limite - std::min(limite, d.size()));
  d.insert(std::min(p, d.size()), s);
}

// Inserted (true) or written over the bytes at p.
void Pon(std::string& d, std::size_t p, std::string_view s, bool insertar, std::size_t limite) {
  p = std::min(p, d.size());
  if (insertar) {
    Inserta(d, p, s, limite);
  } else {
    // Overwriting replaces only the bytes left after p, so near the end d grows: p = size - 2 with
    // 5 bytes replaces 2 and adds 3.
    d.replace(p, std::min(s.size(), d.size() - p), s);
  }
}

constexpr std::array<std::string_view, 14> kUtf8Malo = {"\x80",
                                                        "\xBF",
                                                        "\xC3",
                                                        "\xC0\xAF",
                                                        "\xC1\xBF",
                                                        "\xE0\x80\xAF",
                                                        "\xED\xA0\x80",
                                                        "\xED\xBF\xBF",
                                                        "\xF4\x90\x80\x80",
                                                        "\xF0\x9F\x98",
                                                        "\xF8\x88\x80\x80\x80",
                                                        "\xFE",
                                                        "\xFF",
                                                        "\xE2\x82"};

constexpr std::array<std::string_view, 24> kNumeros = {
    "99999999999999999999999",
    "-99999999999999999999999",
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967296",
    "9223372036854775807",
    "9223372036854775808",
    "-9223372036854775809",
    "18446744073709551616",
    "1e309",
    "-1e309",
    "1e-400",
    "1.7976931348623157e308",
    "4.9e-324",
    "1.5e+2147483647",
    "0x7fffffff",
    "nan",
    "inf",
    "-0",
    "000000000000000000000000000000000000000000000000001",
    "1,5e10",
    "99999,99999999999999999999",
};

void VolteaBits(std::string& d, Azar& azar, std::string& nota) {
  if (d.empty()) {
    // An empty input has no bit to flip, so it gets one random byte instead.
    d.push_back(static_cast<char>(azar.Menor(256)));
    nota = "bitflip on empty: one byte";
    return;
  }
  const int n = static_cast<int>(azar.Entre(1, 8));
  nota = "bitflip";
  for (int i = 0; i < n; ++i) {
    // Positions are drawn independently, so a bit can be flipped twice and restored.
    const std::size_t p = azar.Menor(d.size());
    const int bit = static_cast<int>(azar.Menor(8));
    d[p] = static_cast<char>(static_cast<unsigned char>(d[p]) ^ (1u << bit));
    nota += " @" + std::to_string(p) + "." + std::to_string(bit);
  }
}

void Empalma(std::string& d, const std::vector<std::string>& corpus, Azar& azar, std::string& nota,
             std::size_t limite) {
  const std::size_t otra = azar.Menor(corpus.size());
  // Three splices in ten copy from the input itself; &fuente == &d tells the note which source was
  // used.
  const std::string& fuente = azar.Probabilidad(0.3) ? d : corpus[otra];
  if (fuente.empty()) {
    nota = "splice: empty source";
    return;
  }
  const std::size_t largo = std::min<std::size_t>(azar.Logaritmico(1, 4096), fuente.size());
  // Keeps the piece inside the source: desde runs from 0 to size - largo.
  const std::size_t desde = azar.Menor(fuente.size() - largo + 1);
  const std::string trozo = fuente.substr(desde, largo);
  const std::size_t p = azar.Menor(d.size() + 1);
  const bool insertar = azar.Probabilidad(0.6);
  Pon(d, p, trozo, insertar, limite);
  nota = std::string("splice ") + (insertar ? "insert " : "over ") + std::to_string(largo) + " bytes @" +
         std::to_string(p) + " from " + (&fuente == &d ? std::string("the input") : "seed " + std::to_string(otra)) +
         " @" + std::to_string(desde);
}

void LineaLarga(std::string& d, Azar& azar, std::string& nota, std::size_t limite) {
  const std::size_t largo = azar.Logaritmico(256, 256 * 1024);
  std::string patron;
  if (!d.empty() && azar.Probabilidad(0.5)) {
    // A piece of a line of the input itself: repeated, it makes thousands of cells or tokens.
    const auto [inicio, fin] = LineaEn(d, azar.Menor(d.size()));
    if (fin > inicio) {
      const std::size_t tam = std::min<std::size_t>(azar.Logaritmico(1, 64), fin - inicio);
      // A piece of 1 to 64 bytes taken from inside the chosen line, never across its end.
      patron = d.substr(inicio + azar.Menor(fin - inicio - tam + 1), tam);
    }
  }
  // Used when the input is empty, the coin fell the other way, or the chosen line was empty.
  if (patron.empty()) {
    constexpr std::string_view kCaracteres = "a0 \t;=,.\"\\(*[";
    patron = std::string(1, kCaracteres[azar.Menor(kCaracteres.size())]);
  }
  std::string run;
  run.reserve(largo + patron.size());
  while (run.size() < largo) run += patron;
  const std::size_t p = azar.Probabilidad(0.5) ? InicioLineaAzar(d, azar) : azar.Menor(d.size() + 1);
  const std::size_t antes = d.size();
  Inserta(d, p, run, limite);
  // Reports the bytes actually added, which Inserta may have cut to fit limite.
  nota = "longline " + std::to_string(d.size() - antes) + " bytes of a " + std::to_string(patron.size()) +
         "-byte pattern @" + std::to_string(p);
}

void NumeroEnorme(std::string& d, Azar& azar, std::string& nota, std::size_t limite) {
  const std::string_view numero = kNumeros[azar.Menor(kNumeros.size())];
  std::vector<std::pair<std::size_t, std::size_t>> tramos;  // runs of digits
  // Scanning stops after 4096 runs of digits, so very long inputs do not build huge lists.
  for (std::size_t i = 0; i < d.size() && tramos.size() < 4096;) {
    if (!EsDigito(d[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < d.size() && EsDigito(d[j])) ++j;
    tramos.emplace_back(i, j - i);
    i = j;
  }
  if (tramos.empty()) {
    const std::size_t p = azar.Menor(d.size() + 1);
    Inserta(d, p, numero, limite);
    nota = "hugenumber insert " + std::string(numero) + " @" + std::to_string(p);
    return;
  }
  const auto [p, largo] = tramos[azar.Menor(tramos.size())];
  // Only the digits are replaced, so a sign before the run stays: "-12" with "2147483647" becomes
  // "-2147483647".
  d.replace(p, largo, numero);
  nota = "hugenumber " + std::string(numero) + " @" + std::to_string(p);
}

void RepiteLinea(std::string& d, Azar& azar, std::string& nota, std::size_t limite) {
  if (d.empty()) {
    nota = "repeatline on empty";
    return;
  }
  auto [inicio, fin] = LineaEn(d, azar.Menor(d.size()));
  // The line with its line end, so the copies stay lines.
  if (fin < d.size()) fin += d[fin] == '\r' && fin + 1 < d.size() && d[fin + 1] == '\n' ? 2 : 1;
  const std::string linea = d.substr(inicio, fin - inicio);
  if (linea.empty()) {
    nota = "repeatline on an empty line";
    return;
  }
  std::size_t veces = azar.Logaritmico(2, 32000);
  // Caps the copies to the room left: limite 1000, d at 900 and a 30-byte line allow 3 copies;
  // with d at or over the limit, none.
  veces = std::min(veces, (limite - std::min(limite, d.size())) / linea.size());
  std::string copias;
  copias.reserve(linea.size() * veces);
  for (std::size_t i = 0; i < veces; ++i) copias += linea;
  // Copies go right after the original line, so the result holds veces + 1 equal lines in a row.
  Inserta(d, fin, copias, limite);
  nota = "repeatline " + std::to_string(veces) + " copies of the line @" + std::to_string(inicio);
}

void FinesDeLinea(std::string& d, Azar& azar, std::string& nota, std::size_t limite) {
  switch (azar.Menor(4)) {
    case 0: {  // every LF to CR LF
      std::string r;
      r.reserve(d.size() + d.size() / 16);
      for (const char c : d) {
        // Checks the output so an existing CR LF gains no second CR.
        if (c == '\n' && (r.empty() || r.back() != '\r')) r += '\r';
        r += c;
      }
      // If the result would exceed limite the input is left unchanged, though the note is still
      // written.
      if (r.size() <= limite) d = std::move(r);
      nota = "lineends LF to CR LF";
      break;
    }
    case 1: {  // every CR LF to LF
      std::string r;
      for (std::size_t i = 0; i < d.size(); ++i)
        if (!(d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n')) r += d[i];
      d = std::move(r);
      nota = "lineends CR LF to LF";
      break;
    }
    case 2: {
      const std::size_t p = azar.Menor(d.size() + 1);
      Inserta(d, p, "\r", limite);
      nota = "lineends lone CR @" + std::to_string(p);
      break;
    }
    default:
      while (!d.empty() && (d.back() == '\n' || d.back() == '\r')) d.pop_back();
      nota = "lineends last line end dropped";
      break;
  }
}

}  // namespace

void AplicaMutacion(TipoMutacion tipo, std::string& d, const std::vector<std::string>& corpus, Azar& azar,
                    std::string& nota, std::size_t limite) {
  switch (tipo) {
    case TipoMutacion::VolteaBits: VolteaBits(d, azar, nota); break;
    case TipoMutacion::Trunca: {
      // A quarter of the cuts fall at 0-3 bytes: empty and nearly empty files.
      const std::size_t n =
          azar.Probabilidad(0.25) ? azar.Menor(std::min<std::size_t>(4, d.size() + 1)) : azar.Menor(d.size() + 1);
      d.resize(std::min(n, d.size()));
      nota = "truncate to " + std::to_string(d.size());
      break;
    }
    case TipoMutacion::Empalma: Empalma(d, corpus, azar, nota, limite); break;
    case TipoMutacion::LineaLarga: LineaLarga(d, azar, nota, limite); break;
    case TipoMutacion::Utf8Invalido: {
      const int n = static_cast<int>(azar.Entre(1, 4));
      nota = "badutf8";
      for (int i = 0; i < n; ++i) {
        const std::string_view s = kUtf8Malo[azar.Menor(kUtf8Malo.size())];
        const std::size_t p = azar.Menor(d.size() + 1);
        const bool insertar = azar.Probabilidad(0.5);
        Pon(d, p, s, insertar, limite);
        nota += (insertar ? " insert " : " over ") + std::to_string(s.size()) + "b @" + std::to_string(p);
      }
      break;
    }
    case TipoMutacion::Nulos: {
      const std::size_t p = azar.Menor(d.size() + 1);
      const std::size_t n = azar.Logaritmico(1, 16);
      // An empty input is always inserted into, so the limit check in Inserta applies.
      const bool insertar = d.empty() || azar.Probabilidad(0.5);
      Pon(d, p, std::string(n, '\0'), insertar, limite);
      nota = std::string("nul ") + (insertar ? "insert " : "over ") + std::to_string(n) + " @" + std::to_string(p);
      break;
    }
    case TipoMutacion::NumeroEnorme: NumeroEnorme(d, azar, nota, limite); break;
    case TipoMutacion::RepiteLinea: RepiteLinea(d, azar, nota, limite); break;
    case TipoMutacion::BorraTrozo: {
      if (d.empty()) {
        nota = "delete on empty";
        break;
      }
      const std::size_t largo = std::min<std::size_t>(azar.Logaritmico(1, 8192), d.size());
      const std::size_t p = azar.Menor(d.size() - largo + 1);
      d.erase(p, largo);
      nota = "delete " + std::to_string(largo) + " @" + std::to_string(p);
      break;
    }
    case TipoMutacion::FinesDeLinea: FinesDeLinea(d, azar, nota, limite); break;
    case TipoMutacion::Firma: {
      const int n = static_cast<int>(azar.Entre(1, 3));
      std::string firmas;
      // Between one and three copies of the byte order mark named "bom", placed at the file start
      // six times in ten.
      for (int i = 0; i < n; ++i) firmas += "\xEF\xBB\xBF";
      const std::size_t p = azar.Probabilidad(0.6) ? 0 : InicioLineaAzar(d, azar);
      Inserta(d, p, firmas, limite);
      nota = "bom x" + std::to_string(n) + " @" + std::to_string(p);
      break;
    }
    case TipoMutacion::ByteEspecial: {
      // The explicit length of 25 keeps the final NUL byte, which the string_view would drop if
      // built from the literal alone.
      constexpr std::string_view kEspeciales("\t\r\n=[]\"\\()*!;#,.:-+/ \x7F\x80\xFF\x00", 25);
      const int n = static_cast<int>(azar.Entre(1, 4));
      nota = "specialbyte";
      for (int i = 0; i < n; ++i) {
        const char c = kEspeciales[azar.Menor(kEspeciales.size())];
        const std::size_t p = azar.Menor(d.size() + 1);
        const bool insertar = d.empty() || azar.Probabilidad(0.5);
        Pon(d, p, std::string_view(&c, 1), insertar, limite);
        nota += (insertar ? " insert 0x" : " over 0x") + std::to_string(static_cast<unsigned char>(c)) + " @" +
                std::to_string(p);
      }
      break;
    }
  }
}

EntradaMutada MutaEntrada(const std::vector<std::string>& corpus, std::uint64_t semilla, std::size_t limite) {
  Azar azar(semilla);
  EntradaMutada e;
  // e.semilla records the index of the corpus file the input came from.
  e.semilla = azar.Menor(corpus.size());
  e.datos = corpus[e.semilla];
  // One mutation in two inputs, fewer the more there are: most inputs stay near a valid file.
  int n = 1;
  while (n < 5 && azar.Probabilidad(0.45)) ++n;
  for (int i = 0; i < n; ++i) {
    // The type is drawn afresh for each step, so the same mutation can repeat.
    const auto tipo = static_cast<TipoMutacion>(azar.Menor(kNumTiposMutacion));
    std::string nota;
    // Every draw comes from the one Azar, so the same corpus, seed and limit always rebuild the
    // same bytes and history.
    AplicaMutacion(tipo, e.datos, corpus, azar, nota, limite);
    e.historial.push_back(std::move(nota));
  }
  return e;
}

}  // namespace fiabilidad
