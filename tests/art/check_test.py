"""The art check finds every way the committed images can drift from the generator."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
IMAGES = os.path.join(ROOT, 'data', 'images')


def run_check(folder, *names):
    r = subprocess.run([sys.executable, '-m', 'tools.art', '--check', '--images', folder, *names],
                       cwd=ROOT, capture_output=True, text=True)
    return r.returncode, r.stderr


class ArtCheck(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.images = os.path.join(self.tmp, 'images')
        shutil.copytree(IMAGES, self.images)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def test_a_copy_of_the_committed_images_passes(self):
        self.assertEqual(run_check(self.images), (0, ''))

    def test_drift_is_reported_file_by_file(self):
        with open(os.path.join(self.images, 'muro.svg'), 'a') as fh:
            fh.write(' ')
        os.remove(os.path.join(self.images, 'cesta_1.svg'))
        with open(os.path.join(self.images, 'viejo.svg'), 'w') as fh:
            fh.write('<svg/>')
        with open(os.path.join(self.images, 'images.txt'), 'a') as fh:
            fh.write('sin_dibujo 1 8 8 0 0\n')
        rc, err = run_check(self.images)
        self.assertEqual(rc, 1)
        for line in ('muro.svg differs', 'cesta_1.svg is missing', 'viejo.svg is not made by the generator',
                     "'sin_dibujo' is listed in images.txt but nothing draws it"):
            self.assertIn(line, err)
        # an image that the list no longer names is drawn for nothing
        with open(os.path.join(self.images, 'images.txt')) as fh:
            kept = [l for l in fh if not l.startswith('puntero ')]
        with open(os.path.join(self.images, 'images.txt'), 'w') as fh:
            fh.writelines(kept)
        self.assertIn("'puntero' is drawn but not listed", run_check(self.images)[1])

    def test_a_bad_list_line_names_its_file_and_line(self):
        with open(os.path.join(self.images, 'images.txt')) as fh:
            good = fh.read()
        for line, fault in (('roto 1 ancho 8 0 0', "'roto' has a size or origin that is not a number"),
                            ('roto 1 8 8 0', 'an image needs NAME FRAMES'),
                            ('roto 0 8 8 0 0', "'roto' needs at least one frame"),
                            ('roto 1 8 8 0 0 box 1 2 3', "'roto' has a word the list does not know: 'box'"),
                            ('roto 1 8 8 0 0 brillo', "'roto' has a word the list does not know: 'brillo'"),
                            ('muro 1 64 64 0 0', "image 'muro' is listed twice")):
            with self.subTest(line=line):
                with open(os.path.join(self.images, 'images.txt'), 'w') as fh:
                    fh.write(good + line + '\n')
                rc, err = run_check(self.images)
                self.assertEqual(rc, 2)
                self.assertRegex(err, r'images\.txt:%d: ' % (good.count('\n') + 1))
                self.assertIn(fault, err)

    def test_an_image_kept_in_another_file_is_drawn_there(self):
        path = os.path.join(self.images, 'images.txt')
        with open(path) as fh:
            lines = [l.rstrip('\n') + (' file otro/muro' if l.startswith('muro ') else '') for l in fh]
        with open(path, 'w') as fh:
            fh.write('\n'.join(lines) + '\n')
        err = run_check(self.images)[1]
        self.assertIn('otro/muro.svg is missing', err)
        self.assertIn('muro.svg is not made by the generator', err)

    def test_checking_some_names_ignores_the_others(self):
        os.remove(os.path.join(self.images, 'cesta_1.svg'))
        self.assertEqual(run_check(self.images, 'muro', 'oro')[0], 0)
        self.assertIn("'nada' is not an image", run_check(self.images, 'nada')[1])


if __name__ == '__main__':
    unittest.main()
