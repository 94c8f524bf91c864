// The chart requirements from plain tables of ticked codes and settings, without a window:
// what the screen wheel, the forces scoring and the forces report's picture are computed with.
#include "app/chart_requirements.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "astro/chart_points.h"
#include "astro/settings_store.h"
#include "toolkit/core/text_utils.h"

namespace {

using enum astro::TPuntoAstro;
using enum astro::TTipoAspecto;

// Lists the codes that the set holds from 0 through kUltimoAstro in ascending order, each followed
// by a space. A set of codes 2 and 5 gives "2 5 " and an empty set gives "", so a failed EXPECT_EQ
// prints the codes themselves.
std::string Codigos(const astro::TConjuntoAstros& s) {
  std::string r;
  for (int c = 0; c <= astro::kUltimoAstro; ++c)
    if (s.test(c)) r += std::to_string(c) + " ";
  return r;
}

// Builds a set from the listed codes and formats it as above, so expected values are written as
// plain code lists. The order of the list does not matter because the output is ascending, and a
// repeated code is set only once.
std::string Codigos(std::initializer_list<int> codes) {
  astro::TConjuntoAstros s;
  for (int c : codes) s.set(c);
  return Codigos(s);
}

// A chart's requirements as another drawing left them.
astro::TRequisitosCarta Usados() {
  // Each field holds a value that a function under test must either overwrite or keep, so each
  // test can tell which happened: Vesta as the only body, three aspect entries, a solar revolution
  // with its year, true nodes on and corner info off.
  astro::TRequisitosCarta R;
  R.RevolucionSolar = true;
  R.AnyoRevolucion = 2031;
  R.NodosVerdaderos = true;
  R.InfoEsquinas = false;
  R.Astros.set(astro::ptVesta);
  // Three entries: the screen function must replace them with one, the forces functions with
  // eleven, and FijaRequisitosCarta must keep all three.
  R.Aspectos.resize(3);
  return R;
}

TEST(RequisitosCarta, TheScreenTakesWhatIsTickedAndLeavesTheRest) {
  // astros and aspectos are the ticked codes. esperados is the expected R.Astros, planetas the
  // expected AstrosA of the single aspect entry, and tipos its aspect bit mask.
  struct Caso {
    const char* nombre;
    bool verdaderos;
    std::vector<int> astros, aspectos;
    std::string esperados, planetas;
    unsigned long tipos;
  };
  // With true nodes set, the ticked mean-node codes come out as the true-node codes. AstrosA keeps
  // only the planets among the ticked codes: the Sun, Moon and Pluto here, but not Ceres, Spica or
  // the nodes. Each ticked aspect becomes bit 1 << code, and codes 0, -1 or past the last one set
  // no bit.
  const Caso casos[] = {
      {"mean nodes",
       false,
       {ptSol, ptLuna, ptPluton, ptNodoNorte, ptNodoSur, ptCeres, ptSpica},
       {taConjuncion, taCuadratura, taQuincuncio},
       Codigos({ptSol, ptLuna, ptPluton, ptNodoNorte, ptNodoSur, ptCeres, ptSpica}),
       Codigos({ptSol, ptLuna, ptPluton}),
       (1u << taConjuncion) | (1u << taCuadratura) | (1u << taQuincuncio)},
      {"true nodes",
       true,
       {ptSol, ptLuna, ptPluton, ptNodoNorte, ptNodoSur, ptCeres, ptSpica},
       {taOposicion},
       Codigos({ptSol, ptLuna, ptPluton, ptNodoNorteVerdadero, ptNodoSurVerdadero, ptCeres, ptSpica}),
       Codigos({ptSol, ptLuna, ptPluton}),
       1u << taOposicion},
      // Codes 0 (no point or aspect), -1 and one past the last point or aspect.
      {"codes out of range left out",
       false,
       {ptNulo, ptMercurio, astro::kUltimoAstro + 1, -1, ptAlgol},
       {taNinguno, taSemisextil, astro::kUltimoAspecto + 1},
       Codigos({ptMercurio, ptAlgol}),
       Codigos({ptMercurio}),
       1u << taSemisextil},
      {"nothing ticked", false, {}, {}, "", "", 0},
  };
  // Every case starts again from Usados, so each check below shows whether the screen function
  // wrote or kept that field.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TAjustesRequisitos ajustes;
    ajustes.NodosVerdaderos = c.verdaderos;
    // Usados never sets this orb, so reading 2.5 back shows that it is copied from the settings.
    ajustes.OrbeCasaSiguiente = 2.5;
    astro::TRequisitosCarta R = Usados();
    FijaRequisitosPantalla(R, c.astros, c.aspectos, ajustes);
    EXPECT_EQ(Codigos(R.Astros), c.esperados);
    EXPECT_DOUBLE_EQ(R.OrbeCasaSiguiente, 2.5);
    // Usados left InfoEsquinas off and RevolucionSolar on, so these two checks show that the
    // screen function writes both flags.
    EXPECT_TRUE(R.InfoEsquinas);
    EXPECT_FALSE(R.RevolucionSolar);
    EXPECT_EQ(R.AnyoRevolucion, 2031) << "left as it was";
    // The node setting only picks which node codes go into R.Astros. The chart's own
    // NodosVerdaderos flag keeps the value from Usados even in the mean-node cases.
    EXPECT_TRUE(R.NodosVerdaderos) << "left as it was";
    ASSERT_EQ(R.Aspectos.size(), 1u);
    const astro::TAspectosMostrar& A = R.Aspectos[0];
    EXPECT_EQ(A.Aspectos.to_ulong(), c.tipos);
    EXPECT_EQ(Codigos(A.AstrosA), c.planetas);
    // AstrosB is built from the final R.Astros, so it follows the node swap and also picks up the
    // Ascendant and Midheaven, which are not in R.Astros.
    astro::TConjuntoAstros b = R.Astros;
    b.set(ptAscendente);
    b.set(ptMedioCielo);
    EXPECT_EQ(Codigos(A.AstrosB), Codigos(b)) << "the ticked bodies and the Ascendant and Midheaven";
    // In every case here the single screen entry has orb 5 and is not partile. The settings' orb
    // and partile arrays are left at their defaults in this test.
    EXPECT_DOUBLE_EQ(A.Orbe, 5.0);
    EXPECT_FALSE(A.Partil);
  }
}

// The forces settings of the case tables: case i has the orb i + 0.5 and is partile when i is
// a multiple of 3.
TAjustesRequisitos AjustesFuerzas(bool verdaderos, bool transpersonales) {
  // Each of the eleven cases gets its own orb, i + 0.5, so an entry's index in R.Aspectos can be
  // read back from its orb. For example, case 6 has orb 6.5 and is partile because 6 % 3 == 0,
  // while case 10 has orb 10.5 and is not partile.
  TAjustesRequisitos ajustes;
  ajustes.NodosVerdaderos = verdaderos;
  ajustes.PuntuaTranspersonales = transpersonales;
  ajustes.OrbeCasaSiguiente = 3;
  for (int i = 0; i < 11; ++i) {
    ajustes.OrbesAspectos[i] = i + 0.5;
    ajustes.PartilAspectos[i] = i % 3 == 0;
  }
  return ajustes;
}

// Pairs each node setting with the outer-planets setting and the node codes it should produce. Two
// tests read this table.
struct CasoNodos {
  const char* nombre;
  bool verdaderos, transpersonales;
  int norte, sur;
};
const CasoNodos kCasosNodos[] = {
    {"mean nodes", false, false, ptNodoNorte, ptNodoSur},
    {"true nodes, outer planets scored", true, true, ptNodoNorteVerdadero, ptNodoSurVerdadero},
};

TEST(RequisitosCarta, TheForcesTakeTheScoredBodiesAndTheirCases) {
  // The expected R.Astros for each kCasosNodos index. Without outer planets it is the seven
  // classical bodies, the mean nodes and three fixed stars; with them, Uranus, Neptune, Pluto and
  // the true nodes are added instead. Both sets drop the Vesta that Usados put in.
  const std::string astros[] = {
      Codigos({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptNodoNorte, ptNodoSur, ptSpica,
               ptRegulus, ptAlgol}),
      Codigos({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano, ptNeptuno, ptPluton,
               ptNodoNorteVerdadero, ptNodoSurVerdadero, ptSpica, ptRegulus, ptAlgol}),
  };
  // The cases with fixed bodies, in the order the scoring reads them; the node cases follow.
  const struct {
    // tipo is the one-bit aspect mask and b is the expected AstrosB of that entry; the position in
    // this array is also the entry's index in R.Aspectos.
    const char* nombre;
    unsigned long tipo;
    std::initializer_list<int> b;
  } aspectos[] = {
      {"conjunction with Venus or Jupiter", 1u << taConjuncion, {ptVenus, ptJupiter}},
      {"trine with Venus or Jupiter", 1u << taTrigono, {ptVenus, ptJupiter}},
      {"sextile with Venus or Jupiter", 1u << taSextil, {ptVenus, ptJupiter}},
      {"conjunction with Mars or Saturn", 1u << taConjuncion, {ptMarte, ptSaturno}},
      {"opposition with Mars or Saturn", 1u << taOposicion, {ptMarte, ptSaturno}},
      {"square with Mars or Saturn", 1u << taCuadratura, {ptMarte, ptSaturno}},
      {"conjunction with Regulus", 1u << taConjuncion, {ptRegulus}},
      {"conjunction with Spica", 1u << taConjuncion, {ptSpica}},
      {"conjunction with Algol", 1u << taConjuncion, {ptAlgol}},
  };
  // Loops by index because the astros array lines up with kCasosNodos.
  for (std::size_t k = 0; k < std::size(kCasosNodos); ++k) {
    const CasoNodos& c = kCasosNodos[k];
    SCOPED_TRACE(c.nombre);
    astro::TRequisitosCarta R = Usados();
    // The flag is set to the opposite of the setting, so the later check proves that
    // FijaRequisitosFuerzas writes it.
    R.NodosVerdaderos = !c.verdaderos;
    FijaRequisitosFuerzas(R, AjustesFuerzas(c.verdaderos, c.transpersonales));
    EXPECT_EQ(Codigos(R.Astros), astros[k]);
    EXPECT_EQ(R.NodosVerdaderos, c.verdaderos);
    EXPECT_EQ(R.PuntuaTranspersonales, c.transpersonales);
    EXPECT_DOUBLE_EQ(R.OrbeCasaSiguiente, 3);
    EXPECT_FALSE(R.InfoEsquinas);
    EXPECT_FALSE(R.RevolucionSolar);
    EXPECT_EQ(R.AnyoRevolucion, 2031);
    // Eleven entries: the nine fixed-body cases are checked here and the two node conjunctions in
    // the next test.
    ASSERT_EQ(R.Aspectos.size(), 11u);
    for (std::size_t i = 0; i < std::size(aspectos); ++i) {
      SCOPED_TRACE(aspectos[i].nombre);
      const astro::TAspectosMostrar& A = R.Aspectos[i];
      EXPECT_EQ(A.Aspectos.to_ulong(), aspectos[i].tipo);
      // AstrosA holds all ten planets in both node cases, even when the outer planets are left out
      // of R.Astros.
      EXPECT_EQ(Codigos(A.AstrosA), Codigos({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano,
                                             ptNeptuno, ptPluton}));
      EXPECT_EQ(Codigos(A.AstrosB), Codigos(aspectos[i].b));
      // Orb and partile come from the same index in the settings; entry 6, the Regulus
      // conjunction, has orb 6.5 and is partile.
      EXPECT_DOUBLE_EQ(A.Orbe, i + 0.5);
      EXPECT_EQ(A.Partil, i % 3 == 0);
    }
  }
}

// The last two cases are the conjunctions with the nodes the settings name, mean or true.
TEST(RequisitosCarta, TheForcesNodeCasesTakeTheNodesTheSettingsName) {
  // caso is the entry's index. norte picks which node code from CasoNodos the entry should name.
  // orbe and partil follow AjustesFuerzas: 9 gives 9.5 and partile, 10 gives 10.5 and not partile.
  struct Nodo {
    const char* nombre;
    std::size_t caso;
    bool norte;
    double orbe;
    bool partil;
  };
  const Nodo nodos[] = {
      {"conjunction with the north node", 9, true, 9.5, true},
      {"conjunction with the south node", 10, false, 10.5, false},
  };
  for (const CasoNodos& c : kCasosNodos) {
    SCOPED_TRACE(c.nombre);
    astro::TRequisitosCarta R = Usados();
    FijaRequisitosFuerzas(R, AjustesFuerzas(c.verdaderos, c.transpersonales));
    ASSERT_EQ(R.Aspectos.size(), 11u);
    for (const Nodo& n : nodos) {
      SCOPED_TRACE(n.nombre);
      const astro::TAspectosMostrar& A = R.Aspectos[n.caso];
      EXPECT_EQ(A.Aspectos.to_ulong(), 1u << taConjuncion);
      EXPECT_EQ(Codigos(A.AstrosA), Codigos({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano,
                                             ptNeptuno, ptPluton}));
      EXPECT_EQ(Codigos(A.AstrosB), Codigos({n.norte ? c.norte : c.sur}));
      EXPECT_DOUBLE_EQ(A.Orbe, n.orbe);
      EXPECT_EQ(A.Partil, n.partil);
    }
  }
}

// Over a set of the caller's choice the outer planets follow the settings, in or out, and the
// other bodies are kept as given; the rest is as for the scored set.
TEST(RequisitosCarta, TheForcesOverTheCallersBodiesPutTheOuterPlanetsAsTheSettingsSay) {
  struct Caso {
    const char* nombre;
    bool transpersonales;
    std::initializer_list<int> dados;
    std::string esperados;
  };
  // Uranus, Neptune and Pluto go in or out together, so a set holding only Neptune gets all three.
  // Other codes, such as Ceres, Spica or a true node, pass through unchanged, and no node is added
  // to a set that had none.
  const Caso casos[] = {
      {"scored: added to a set without them", true, {ptSol, ptMarte, ptCeres},
       Codigos({ptSol, ptMarte, ptUrano, ptNeptuno, ptPluton, ptCeres})},
      {"scored: kept in a set with one of them", true, {ptLuna, ptNeptuno, ptNodoNorteVerdadero},
       Codigos({ptLuna, ptUrano, ptNeptuno, ptPluton, ptNodoNorteVerdadero})},
      {"not scored: taken out of a set with them", false, {ptVenus, ptUrano, ptPluton, ptSpica},
       Codigos({ptVenus, ptSpica})},
      {"not scored: a set without them is kept", false, {ptJupiter, ptAlgol}, Codigos({ptJupiter, ptAlgol})},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    astro::TConjuntoAstros dados;
    for (const int code : c.dados) dados.set(code);
    astro::TRequisitosCarta R = Usados();
    // The third argument takes the place of the scored set; everything else is written as in the
    // forces tests above.
    FijaRequisitosFuerzas(R, AjustesFuerzas(/*verdaderos=*/true, c.transpersonales), dados);
    EXPECT_EQ(Codigos(R.Astros), c.esperados);
    EXPECT_EQ(R.PuntuaTranspersonales, c.transpersonales);
    EXPECT_TRUE(R.NodosVerdaderos);
    EXPECT_DOUBLE_EQ(R.OrbeCasaSiguiente, 3);
    EXPECT_FALSE(R.InfoEsquinas);
    EXPECT_FALSE(R.RevolucionSolar);
    EXPECT_EQ(R.AnyoRevolucion, 2031);
    EXPECT_EQ(R.Aspectos.size(), 11u);
  }
}

// A chart of a tool's own choice takes the next-house orb and nothing else.
TEST(RequisitosCarta, EveryChartTakesTheNextHouseOrb) {
  // Every setting differs from what Usados left, so a write to any field other than the orb would
  // show up in the checks below.
  TAjustesRequisitos ajustes;
  ajustes.OrbeCasaSiguiente = 4.5;
  ajustes.NodosVerdaderos = true;
  ajustes.PuntuaTranspersonales = true;
  astro::TRequisitosCarta R = Usados();
  R.NodosVerdaderos = false;
  FijaRequisitosCarta(R, ajustes);
  EXPECT_DOUBLE_EQ(R.OrbeCasaSiguiente, 4.5);
  EXPECT_EQ(Codigos(R.Astros), Codigos({ptVesta}));
  EXPECT_EQ(R.Aspectos.size(), 3u);
  EXPECT_FALSE(R.NodosVerdaderos);
  // Usados never set PuntuaTranspersonales, so staying false shows that the setting was not
  // copied.
  EXPECT_FALSE(R.PuntuaTranspersonales);
  EXPECT_FALSE(R.InfoEsquinas);
  EXPECT_TRUE(R.RevolucionSolar);
  EXPECT_EQ(R.AnyoRevolucion, 2031);
}

TEST(RequisitosCarta, TheForcesPictureShowsTheScreensBodiesAndEveryScoredOne) {
  TAjustesRequisitos ajustes;
  astro::TRequisitosCarta R = Usados();
  // The settings are left at their defaults. The expected body set is the ten planets, the three
  // fixed stars, and the ticked north node and Ceres; no south node appears.
  FijaRequisitosImagenFuerzas(R, std::vector<int>{ptLuna, ptNodoNorte, ptCeres}, std::vector<int>{taConjuncion},
                              ajustes);
  EXPECT_EQ(Codigos(R.Astros), Codigos({ptSol, ptLuna, ptMercurio, ptVenus, ptMarte, ptJupiter, ptSaturno, ptUrano,
                                        ptNeptuno, ptPluton, ptNodoNorte, ptCeres, ptSpica, ptRegulus, ptAlgol}));
  EXPECT_FALSE(R.InfoEsquinas) << "no corner texts";
  ASSERT_EQ(R.Aspectos.size(), 1u);
  EXPECT_EQ(Codigos(R.Aspectos[0].AstrosA), Codigos({ptLuna})) << "the aspects are the screen's";
}

TEST(RequisitosCarta, SettingsReadWithTheirDefaults) {
  // The store is cleared before and after, so the keys set here do not reach other tests.
  astro::ReiniciaConfig();
  astro::PonConfig("NodosVerdaderos", "1");
  // The stored value uses a decimal comma and is read as 2.5.
  astro::PonConfig("OrbeCasaSiguiente", "2,5");
  astro::PonConfig("OrbeConjRegulus", "3");
  astro::PonConfig("PartilConjAlgol", "1");
  const TAjustesRequisitos a = LeeAjustesRequisitos();
  EXPECT_TRUE(a.NodosVerdaderos);
  EXPECT_FALSE(a.PuntuaTranspersonales);
  EXPECT_DOUBLE_EQ(a.OrbeCasaSiguiente, 2.5);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    // Index 6 is the Regulus conjunction and index 8 the Algol one, the same order the forces
    // scoring uses.
    EXPECT_DOUBLE_EQ(a.OrbesAspectos[i], i == 6 ? 3.0 : 1.0) << "Regulus is the seventh; unset orbs are 1º";
    EXPECT_EQ(a.PartilAspectos[i], i == 8) << "Algol is the ninth";
  }
  astro::ReiniciaConfig();
}

// A stored orb that cannot be read is the key's first-run default (5º for Jupiter and Venus,
// 2º for the nodes), as the scoring takes it; an absent one stays 1º.
TEST(RequisitosCarta, AnUnreadableStoredOrbIsItsFirstRunDefault) {
  // Each value set below is unreadable for its key. The orbs fall back to their first-run values
  // rather than to 1, and the outer-planets flag reads as on.
  astro::ReiniciaConfig();
  astro::PonConfig("OrbeConjJupiterVenus", "abc");
  astro::PonConfig("OrbeConjNodoNorte", "");
  astro::PonConfig("OrbeCasaSiguiente", "x");
  astro::PonConfig("TransOKpuntuar", "quizá");
  const TAjustesRequisitos a = LeeAjustesRequisitos();
  EXPECT_DOUBLE_EQ(a.OrbesAspectos[0], 5.0) << "conjunction with Jupiter or Venus, the first";
  EXPECT_DOUBLE_EQ(a.OrbesAspectos[1], 1.0) << "trine, absent";
  EXPECT_DOUBLE_EQ(a.OrbesAspectos[9], 2.0) << "conjunction with the north node, the tenth";
  EXPECT_DOUBLE_EQ(a.OrbeCasaSiguiente, 5.0);
  EXPECT_TRUE(a.PuntuaTranspersonales);
  astro::ReiniciaConfig();
}

// Whether the outer planets are scored and the next-house orb: off and 0 with the keys
// absent, on and 5º on a first run; a stored orb beyond the orbs' range is the first-run 5º.
TEST(RequisitosCarta, TheOuterPlanetsAndTheNextHouseOrbFromTheSettings) {
  // primerArranque loads the default blocks before reading. orbeGuardado, when set, overwrites the
  // next-house orb afterwards.
  struct Caso {
    const char* nombre;
    bool primerArranque;
    const char* orbeGuardado;  // nullptr: as the start left it
    bool transpersonales;
    double orbe;
  };
  // 1e400 does not fit a double, so it is treated as unreadable and gives the first-run 5 even
  // though every other key is absent.
  const Caso casos[] = {
      {"keys absent", false, nullptr, false, 0},
      {"first run", true, nullptr, true, 5},
      {"orb 1e400 stored", false, "1e400", false, 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    astro::ReiniciaConfig();
    // Simulates a first run by storing each key=value line of the default blocks. Lines without
    // '=' are skipped, and the value is everything after the first '='.
    if (c.primerArranque)
      for (const std::string& linea : tk::DivideLineas(astro::BloquesPorDefecto())) {
        const std::size_t igual = linea.find('=');
        if (igual != std::string::npos) astro::PonConfig(linea.substr(0, igual), linea.substr(igual + 1));
      }
    if (c.orbeGuardado) astro::PonConfig("OrbeCasaSiguiente", c.orbeGuardado);
    const TAjustesRequisitos a = LeeAjustesRequisitos();
    EXPECT_EQ(a.PuntuaTranspersonales, c.transpersonales);
    EXPECT_DOUBLE_EQ(a.OrbeCasaSiguiente, c.orbe);
  }
  astro::ReiniciaConfig();
}

}  // namespace
