#!/usr/bin/env python3
"""tools/check_catalogues.py run on a copy of tests/fixtures/catalogues (four catalogues and one
source file with a lookup of each kind), each case changing one thing in the copy. Each row
gives the problem lines the change must produce, written out by hand."""

import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

RAIZ = pathlib.Path(__file__).resolve().parents[2]
CHECKER = RAIZ / "tools" / "check_catalogues.py"
FIXTURE = RAIZ / "tests" / "fixtures" / "catalogues"
FUENTE = "sources/form_prueba.cpp"


def cambia(ruta, antes, despues):
    texto = ruta.read_text(encoding="utf-8")
    if antes not in texto:
        raise AssertionError(f"{ruta.name} does not hold {antes!r}")
    ruta.write_text(texto.replace(antes, despues, 1), encoding="utf-8")


def cambia_po(idioma, antes, despues):
    return lambda d: cambia(d / "languages" / f"Merivant.{idioma}.po", antes, despues)


def cambia_fuente(antes, despues):
    return lambda d: cambia(d / FUENTE, antes, despues)


def en_todos(antes, despues):
    def edita(d):
        for idioma in ("es", "ca", "fr", "en"):
            cambia_po(idioma, antes, despues)(d)
    return edita


ENTRADA_ABRIR_EN = 'msgctxt "TFormPrueba"\nmsgid "&Abrir"\nmsgstr "&Open"\n\n'
LLAMADA_TR = 'setToolTip(tr("&Abrir"));'

# (name, change to the copy, problem lines). "{f}" stands for the copied
# source file; the line numbers of catalogue entries are left out (".po:" only).
CASOS = [
    ("the fixture as it is", None, []),
    ("one entry missing from the English catalogue",
     cambia_po("en", ENTRADA_ABRIR_EN, ""),
     ['Merivant.en.po: missing [TFormPrueba] "&Abrir" ({f}:26)']),
    ("a text the source looks up and no catalogue holds",
     cambia_fuente(LLAMADA_TR, LLAMADA_TR + ' setStatusTip(tr("Cerrar"));'),
     [f'Merivant.{i}.po: missing [TFormPrueba] "Cerrar" ({{f}}:26)' for i in ("ca", "en", "es", "fr")]),
    ("a lookup written inside a string is no lookup",
     cambia_fuente(LLAMADA_TR,
                   LLAMADA_TR + ' const char* ayuda = "tr(\\"Nada\\") y QCoreApplication::translate(x, y)";'),
     []),
    ("a fuzzy French entry",
     cambia_po("fr", 'msgctxt "serrorprueba"', '#, fuzzy\nmsgctxt "serrorprueba"'),
     ['Merivant.fr.po: fuzzy [serrorprueba] "No se ha podido guardar"']),
    ("an untranslated Catalan entry",
     cambia_po("ca", 'msgstr "Carta desada"', 'msgstr ""'),
     ['Merivant.ca.po: untranslated [savisoprueba] "Carta guardada"']),
    ("an English translation without the accelerator",
     cambia_po("en", 'msgstr "&Open"', 'msgstr "Open"'),
     ['Merivant.en.po: accelerator "&" differs in "Open" [TFormPrueba] "&Abrir"']),
    ("a Spanish entry with a msgstr",
     cambia_po("es", 'msgid "Carta guardada"\nmsgstr ""', 'msgid "Carta guardada"\nmsgstr "Carta guardada"'),
     ['Merivant.es.po: translated (the Spanish msgstr stays empty) [savisoprueba] "Carta guardada"']),
    ("an entry written twice",
     cambia_po("fr", ENTRADA_ABRIR_EN.replace("&Open", "&Ouvrir"), ENTRADA_ABRIR_EN.replace("&Open", "&Ouvrir") * 2),
     ['Merivant.fr.po: written twice [TFormPrueba] "&Abrir"']),
    ("a window text looked up from a variable",
     cambia_fuente(LLAMADA_TR, 'const char* texto = "Cartas";\n'
                               '  setToolTip(QCoreApplication::translate("TFormPrueba", texto));'),
     ["{f}:27: QCoreApplication::translate without two literals cannot be checked"]),
    ("a variable from a marked table of the same context",
     cambia_fuente(LLAMADA_TR, 'const char* const kTextos[] = {QT_TRANSLATE_NOOP("TFormPrueba", "&Abrir")};\n'
                               '  setToolTip(QCoreApplication::translate("TFormPrueba", kTextos[0]));'),
     []),
    ("both from a table of literal pairs",
     cambia_fuente(LLAMADA_TR, 'const TMensaje kTextos[] = {{"TFormPrueba", "&Abrir"}};\n'
                               '  setToolTip(QCoreApplication::translate(kTextos[0].id, kTextos[0].texto));'),
     []),
    ("a variable context beside a table of resource strings only",
     cambia_fuente(LLAMADA_TR, 'setToolTip(QCoreApplication::translate(metaObject()->className(), "&Abrir"));'),
     ["{f}:26: QCoreApplication::translate without two literals cannot be checked"]),
    ("tr() in a class that does not declare its context",
     cambia_fuente("  Q_DECLARE_TR_FUNCTIONS(TFormPrueba)\n", ""),
     ["{f}:25: tr() in TFormPrueba without Q_DECLARE_TR_FUNCTIONS looks up under a Qt base class"]),
    ("tr() in a Q_OBJECT class takes the name with its namespace",
     cambia_fuente("Q_DECLARE_TR_FUNCTIONS(TFormPrueba)", "Q_OBJECT"),
     [f'Merivant.{i}.po: missing [demo::TFormPrueba] "&Abrir" ({{f}}:26)' for i in ("ca", "en", "es", "fr")]),
]


def lineas_problema(salida):
    """The output without the summary and the --unused list, catalogue line numbers left out."""
    lineas = [l for l in salida.splitlines() if l and not l.startswith("unused: ")]
    assert lineas and re.match(r"\d+ catalogues, ", lineas[-1]), salida
    return sorted(re.sub(r"\.po:\d+:", ".po:", l) for l in lineas[:-1])


class CheckCatalogues(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self.tmp.name).resolve() / "catalogues"
        shutil.copytree(FIXTURE, self.dir)

    def tearDown(self):
        self.tmp.cleanup()

    def ejecuta(self, *extra):
        r = subprocess.run([sys.executable, str(CHECKER), "--languages", str(self.dir / "languages"),
                            "--sources", str(self.dir / "sources"), *extra],
                           capture_output=True, text=True, encoding="utf-8")
        return r.returncode, r.stdout, r.stderr

    def test_cases(self):
        for nombre, edita, esperadas in CASOS:
            with self.subTest(nombre):
                self.tearDown()
                self.setUp()
                if edita:
                    edita(self.dir)
                codigo, salida, error = self.ejecuta()
                # The checker names a file inside the source tree by its relative path.
                f = self.dir / FUENTE
                nombres = [str(f.relative_to(RAIZ))] if f.is_relative_to(RAIZ) else [str(f)]
                vistas = lineas_problema(salida)
                for n in nombres:
                    vistas = [l.replace(n, "{f}") for l in vistas]
                self.assertEqual(sorted(vistas), sorted(esperadas), salida + error)
                self.assertEqual(codigo, 1 if esperadas else 0, salida + error)
                resumen = salida.splitlines()[-1]
                self.assertTrue(resumen.endswith(f"{len(esperadas)} problems" if esperadas else "complete"), resumen)

    def test_the_fixture_counts_one_lookup_of_each_kind(self):
        codigo, salida, _ = self.ejecuta()
        self.assertEqual(codigo, 0)
        # The commented-out lookup is not counted; the split literal is one text.
        self.assertEqual(salida.splitlines()[-1], "4 catalogues, 4 messages, 4 texts looked up "
                                                  "(1 Traduce, 1 translate, 1 tr, 1 table): complete")

    def test_unused_lists_what_nothing_looks_up(self):
        nueva = 'msgctxt "TFormPrueba"\nmsgid "Borrar"\nmsgstr ""\n\n'
        en_todos('msgctxt "serrorprueba"', nueva + 'msgctxt "serrorprueba"')(self.dir)
        for idioma, texto in (("ca", "Esborra"), ("fr", "Effacer"), ("en", "Delete")):
            cambia_po(idioma, 'msgid "Borrar"\nmsgstr ""', f'msgid "Borrar"\nmsgstr "{texto}"')(self.dir)
        codigo, salida, _ = self.ejecuta()
        self.assertEqual((codigo, [l for l in salida.splitlines() if l.startswith("unused")]), (0, []))
        codigo, salida, _ = self.ejecuta("--unused")
        self.assertEqual((codigo, [l for l in salida.splitlines() if l.startswith("unused")]),
                         (0, ['unused: [TFormPrueba] "Borrar"']))

    def test_an_unreadable_catalogue_is_status_2(self):
        cambia_po("fr", 'msgid "Carta guardada"', 'msgid "Carta guardada')(self.dir)
        codigo, _, error = self.ejecuta()
        self.assertEqual(codigo, 2)
        self.assertIn("Merivant.fr.po", error)


if __name__ == "__main__":
    unittest.main()
